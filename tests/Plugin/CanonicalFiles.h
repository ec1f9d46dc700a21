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
