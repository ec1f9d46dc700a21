// The Page Setup dialog over the page-setup part of the master settings, and the printer
// set-up shared by it and printing.
#pragma once

class wxWindow;
class wxPageSetupDialogData;

// Runs the modal dialog; returns wxID_OK or wxID_CANCEL.
int PageSetup_Run(wxWindow *parent);

// The toolkit's printer and paper set-up over the shared printer set-up.
void PageSetup_RunPrinter(wxWindow *parent);

// The printer, paper and orientation chosen with "Printer..." or Print Setup.
wxPageSetupDialogData &PageSetup_PrinterData();
