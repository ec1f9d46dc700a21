// The Server page (built with the server list) joins the properties sheet.
#pragma once

void PropServerPage_Register();
