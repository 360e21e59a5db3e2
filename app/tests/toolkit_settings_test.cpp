// The separators are reloaded when one of the program's windows hears that
// system settings changed, whatever the setting, and not otherwise.

#include <QEvent>
#include <QTest>

#include <memory>

#include "fake_regional_settings.h"
#include "forexsrs/numtext.h"
#include "gui_test_support.h"

using testing_support::TestApplication;
using testing_support::TTestForm;

class ToolkitSettingsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestApplication> app_;
  forexsrs::fakes::FakeRegionalSettings settings_;

 private slots:
  void init() {
    forexsrs::DefaultFormatSettings = forexsrs::TFormatSettings{};
    settings_ = forexsrs::fakes::FakeRegionalSettings{};
    // Built in place: GCC 12 at -O3 sees a false overlap (-Wrestrict) in
    // assigning a literal to the string that the fresh fake just moved in.
    settings_.narrowDecimal.emplace(",");
    settings_.narrowThousand.emplace("\xA0");
    app_ = std::make_unique<TestApplication>();
    (*app_)->SetRegionalSettingsSource(settings_);
    (*app_)->Initialize();
  }
  void cleanup() {
    app_.reset();
    forexsrs::DefaultFormatSettings = forexsrs::TFormatSettings{};
  }

  void startingAndShowingReloadNothing() {
    TTestForm* form = app_->showTestForm();
    form->edText->SetText("typed");
    QCOMPARE(settings_.calls, std::string());
    QCOMPARE(forexsrs::DefaultFormatSettings.DecimalSeparator, '.');
  }

  void everySettingsNotificationReloads_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("locale") << static_cast<int>(QEvent::LocaleChange);
    QTest::newRow("theme") << static_cast<int>(QEvent::ThemeChange);
    QTest::newRow("palette") << static_cast<int>(QEvent::PaletteChange);
    QTest::newRow("application palette") << static_cast<int>(QEvent::ApplicationPaletteChange);
    QTest::newRow("font") << static_cast<int>(QEvent::FontChange);
    QTest::newRow("application font") << static_cast<int>(QEvent::ApplicationFontChange);
  }
  void everySettingsNotificationReloads() {
    QFETCH(int, type);
    TTestForm* form = app_->showTestForm();
    QEvent notification(static_cast<QEvent::Type>(type));
    QCoreApplication::sendEvent(form, &notification);
    // The reload reads the 8-bit forms and takes their first bytes.
    QCOMPARE(settings_.calls, std::string("narrow-decimal narrow-thousand"));
    QCOMPARE(forexsrs::DefaultFormatSettings.DecimalSeparator, ',');
    QCOMPARE(forexsrs::DefaultFormatSettings.ThousandSeparator, '\xA0');
  }
};

QTEST_MAIN(ToolkitSettingsTest)
#include "toolkit_settings_test.moc"
