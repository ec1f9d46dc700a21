// A printer that writes a printout into a PDF file, without a dialog: the toolkit's printer
// needs one for its file output, this one lets a gui test read back what Print printed.
#pragma once

#include <string>

class wxPrintout;

// Prints every page of the printout on A4 paper; false when the file cannot be written or
// the printout aborts.
bool PdfPrinter_Print(wxPrintout &printout, const std::string &path);
