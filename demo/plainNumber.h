#pragma once

#include <string>

// Numbers as a user types them into a command line or an address: plain decimal digits and,
// for a time, one point. strtoll and strtod alone would also take blanks, signs,
// hexadecimal, exponents and "inf".
bool plainDecimal(const char* text, bool fraction);

// A whole number from lo to hi, or the error "OPTION needs WHAT, not 'VALUE'".
bool readWholeNumber(const char* value, long long lo, long long hi, const std::string& option, const char* what,
                     long long& out, std::string& error);
