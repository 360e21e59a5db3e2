// SPDX-License-Identifier: MIT
// The main window's stored layout, kept inside the program under the class
// name and applied when the window is created. Within Edit1 the change
// binding comes before the text, so the text is set while the edit is still
// loading and raises no change event.

#include "toolkit/stored_layout.h"

namespace {

using toolkit::HandlerName;
using toolkit::StoredLayout;
using toolkit::TextLines;
using namespace std::string_view_literals;

// Describes the main window as plain data and hands it to the toolkit before main() starts. An
// entry gives a control's name, its class and its properties; members and handlers are tied in by
// text alone, so a name here has to match one listed in TKMW417f1::published(). The class name
// differs from the published one only in letter case, which the look-up ignores. Positions are
// absolute: the buttons end at 216 + 118 = 334 inside the client width of 352, and the memo ends
// at 112 + 64 = 176 inside the height of 188.
const StoredLayout kLayout{
    "TKMW417F1"sv,
    "KMW417f1"sv,
    {
        {"Left"sv, 13},
        {"Height"sv, 188},
        {"Top"sv, 128},
        {"Width"sv, 352},
        {"Caption"sv, "KMW417f1"sv},
        {"ClientHeight"sv, 188},
        {"ClientWidth"sv, 352},
        {"OnCreate"sv, HandlerName{"FormCreate"}},
    },
    {
        {"Edit1"sv,
         "TEdit"sv,
         {
             {"Left"sv, 24},
             {"Height"sv, 21},
             {"Top"sv, 8},
             {"Width"sv, 80},
             {"OnChange"sv, HandlerName{"Edit1Change"}},
             {"TabOrder"sv, 0},
             {"Text"sv, "Edit1"sv},
         }},
        {"Label1"sv,
         "TLabel"sv,
         {
             {"Left"sv, 32},
             {"Height"sv, 13},
             {"Top"sv, 40},
             {"Width"sv, 31},
             {"Caption"sv, "Label1"sv},
             {"ParentColor"sv, false},
         }},
        {"buReportSubUnitVersion"sv,
         "TButton"sv,
         {
             {"Left"sv, 216},
             {"Height"sv, 25},
             {"Top"sv, 8},
             {"Width"sv, 118},
             {"Caption"sv, "SubUnit Version"sv},
             {"OnClick"sv, HandlerName{"buReportSubUnitVersionClick"}},
             {"TabOrder"sv, 1},
         }},
        {"meErrCodes"sv,
         "TMemo"sv,
         {
             {"Left"sv, 32},
             {"Height"sv, 64},
             {"Top"sv, 112},
             {"Width"sv, 208},
             {"Lines"sv, TextLines{"meErrCodes"sv}},
             {"TabOrder"sv, 2},
         }},
        {"buListCodeDoc"sv,
         "TButton"sv,
         {
             {"Left"sv, 216},
             {"Height"sv, 25},
             {"Top"sv, 40},
             {"Width"sv, 118},
             {"Caption"sv, "List Err Codes"sv},
             {"OnClick"sv, HandlerName{"buListCodeDocClick"}},
             {"TabOrder"sv, 3},
         }},
        {"buTwoStrings"sv,
         "TButton"sv,
         {
             {"Left"sv, 216},
             {"Height"sv, 25},
             {"Top"sv, 72},
             {"Width"sv, 118},
             {"Caption"sv, "Demo Two Strings"sv},
             {"OnClick"sv, HandlerName{"buTwoStringsClick"}},
             {"TabOrder"sv, 4},
         }},
    },
};

// Works through its constructor alone, and must stay below kLayout, since objects of one source
// file are initialised in the order they are written. Nothing refers to it by name, so a linker
// may leave this file out of a static library.
const toolkit::LayoutRegistration kRegistration(kLayout);

}  // namespace
