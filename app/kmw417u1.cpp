// SPDX-License-Identifier: MIT
#include "kmw417u1.h"

#include <string>

#include "forexsrs/forexsrs.h"
#include "forexsrs/numtext.h"
#include "toolkit/dialogs.h"

TKMW417f1* KMW417f1 = nullptr;

// The members the stored layout fills, with what a screen reader says of
// the controls whose own text does not tell what they are; the label's
// caption, the converted amount, stays its name, and the buttons are named
// by their captions.
const toolkit::TPublished& TKMW417f1::published() const {
  static const toolkit::TPublished table =
      toolkit::TPublished("TKMW417f1")
          .field("buReportSubUnitVersion", &TKMW417f1::buReportSubUnitVersion)
          .field("buListCodeDoc", &TKMW417f1::buListCodeDoc)
          .field("buTwoStrings", &TKMW417f1::buTwoStrings)
          .field("Edit1", &TKMW417f1::Edit1, {.name = "Amount"})
          .field("Label1", &TKMW417f1::Label1, {.description = "Amount in US dollars"})
          .field("meErrCodes", &TKMW417f1::meErrCodes, {.name = "Error codes"})
          .method("buListCodeDocClick", &TKMW417f1::buListCodeDocClick)
          .method("buReportSubUnitVersionClick", &TKMW417f1::buReportSubUnitVersionClick)
          .method("buTwoStringsClick", &TKMW417f1::buTwoStringsClick)
          .method("Edit1Change", &TKMW417f1::Edit1Change)
          .method("FormCreate", &TKMW417f1::FormCreate);
  return table;
}

void TKMW417f1::FormCreate(toolkit::TObject* /*Sender*/) {
  // Through the program-wide reference, which already names this window.
  KMW417f1->SetCaption(std::string("KMW417, Units. Vers:") + VERS);
  bTmp = forexsrs::InitForEx(0.666);
  if (bTmp != 0) toolkit::ShowMessage("Change line in FormCreate: " + forexsrs::sInterpErrCode(bTmp, true));
}

void TKMW417f1::Edit1Change(toolkit::TObject* /*Sender*/) { Label1->SetCaption(forexsrs::sCalcUSD(Edit1->Text())); }

void TKMW417f1::buReportSubUnitVersionClick(toolkit::TObject* /*Sender*/) {
  toolkit::ShowMessage("Version of ForExSRs unit used in this is: " + forexsrs::sVerForExSRs());
}

void TKMW417f1::buTwoStringsClick(toolkit::TObject* /*Sender*/) {
  const forexsrs::TFXudrTwoStrings udrTmpMain = forexsrs::sCalcDollarsAndEuros();
  toolkit::ShowMessage("Value returned in sDollars: " + udrTmpMain.sDollars);
  toolkit::ShowMessage("Value returned in sEuros: " + udrTmpMain.sEuros);
}

void TKMW417f1::buListCodeDocClick(toolkit::TObject* /*Sender*/) {
  meErrCodes->Lines().Clear();
  const std::uint8_t highest = forexsrs::bHighestUsedErrorCode();
  // Inclusive of the highest code, in an 8-bit counter: the test comes
  // before the step, so a highest code of 255 ends without wrapping.
  std::uint8_t bTmpL = 0;
  for (;;) {
    meErrCodes->Lines().Add("Code " + forexsrs::IntToStr(bTmpL) + ": " + forexsrs::sInterpErrCode(bTmpL, true));
    if (bTmpL == highest) break;
    ++bTmpL;
  }
}
