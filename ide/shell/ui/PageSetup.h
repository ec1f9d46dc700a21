// The Page Setup dialog. This version shows none; it returns as if cancelled.
#pragma once

class wxWindow;

int PageSetup_Run(wxWindow *parent);
