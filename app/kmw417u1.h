// SPDX-License-Identifier: MIT
#pragma once

// The main window: an edit box for an amount, the label that shows it in
// US dollars, a memo for the list of error codes and three buttons. It
// computes nothing itself; each handler calls the exchange-rate library
// and shows what comes back.

#include <cstdint>

#include "toolkit/controls.h"
#include "toolkit/form.h"

class TKMW417f1 : public toolkit::TForm {
 public:
  toolkit::TButton* buReportSubUnitVersion = nullptr;
  toolkit::TButton* buListCodeDoc = nullptr;
  toolkit::TButton* buTwoStrings = nullptr;
  toolkit::TEdit* Edit1 = nullptr;
  toolkit::TLabel* Label1 = nullptr;
  toolkit::TMemo* meErrCodes = nullptr;

  void buListCodeDocClick(toolkit::TObject* Sender);
  void buReportSubUnitVersionClick(toolkit::TObject* Sender);
  void buTwoStringsClick(toolkit::TObject* Sender);
  void Edit1Change(toolkit::TObject* Sender);
  void FormCreate(toolkit::TObject* Sender);

  const toolkit::TPublished& published() const override;

 private:
  std::uint8_t bTmp = 0;
};

// The main window, set by CreateForm before the window's layout is applied.
extern TKMW417f1* KMW417f1;

// The window's own version text.
inline constexpr char VERS[] = "16 May 16";
