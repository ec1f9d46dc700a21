// The canonical files of both text formats: every construct a format keeps, laid out as its
// writer lays it out, so that each saves byte for byte as read.
#pragma once

inline constexpr const char *kCanonicalAscii = R"(
Dialog Main {
 .text = "Hi"
 #__IDE__# .gridsize = 8

 Button Ok {
  .text = "OK"
 }
 # a comment inside

 List Pick {
  .items[2] = "two"
 } # trailing
}
)";

inline constexpr const char *kCanonicalIdm = R"(// Dialog of the tests
application App
{
  color Red "red";
  color Blue "blue";
}
window Main
{
  .x 1;
  .text "Hi";
  integer Count := 5;
  string Label;
  child pushbutton Ok
  {
    .fgc Red; // the warning colour
  }
  child statictext
  {
    .text "caf\351 \042q\042 \134";
  }
}
)";

// The colour constants of the shipped ASCII configuration, as the dumps show them.
inline constexpr const char *kAsciiColourSymbols = "symbol 3 black = 0\n"
                                                   "symbol 3 white = 16777215\n"
                                                   "symbol 3 grey = 8421504\n"
                                                   "symbol 3 silver = 12632256\n"
                                                   "symbol 3 red = 255\n"
                                                   "symbol 3 maroon = 128\n"
                                                   "symbol 3 green = 32768\n"
                                                   "symbol 3 lime = 65280\n"
                                                   "symbol 3 blue = 16711680\n"
                                                   "symbol 3 navy = 8388608\n"
                                                   "symbol 3 yellow = 65535\n"
                                                   "symbol 3 teal = 8421376\n";
