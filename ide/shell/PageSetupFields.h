// The Page Setup dialog's number fields: margins in centimetres stored as hundredths, the
// font size in points stored as tenths. Entries are read as exact decimals, so that 0.29 cm
// is 29 hundredths and not one less through binary rounding.
#pragma once

#include <optional>
#include <string>

constexpr int PageSetup_MaxMargin = 1500;  // 15 cm
constexpr int PageSetup_MinFont = 60;      // 6 pt
constexpr int PageSetup_MaxFont = 240;     // 24 pt

// The entry times 10^places, truncated toward zero; nothing when it is not a decimal number.
std::optional<long long> PageSetup_ReadDecimal(const std::string &text, int places);

// Hundredths of a centimetre; nothing when the entry is not a number from 0 to 15.
std::optional<int> PageSetup_ReadMargin(const std::string &text);
// Tenths of a point, raised to 6 pt or lowered to 24 pt; 6 pt when the entry is no number.
int PageSetup_ReadFontSize(const std::string &text);

std::string PageSetup_ShowMargin(int hundredths);
std::string PageSetup_ShowFontSize(int tenths);
