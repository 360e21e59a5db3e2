// SPDX-License-Identifier: MIT
// The real ends of the process, seen from outside: the exit status, and
// the windows destroyed (the last created first) before the process exits.
// Closing the main window is the only end with status 0.

#include <QProcess>
#include <QTest>

class ExitStatusTest : public QObject {
  Q_OBJECT

 private slots:
  void endsOfTheProgram_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    const QString destroyed = QStringLiteral("destroyed second\ndestroyed first\n");
    QTest::newRow("main window closed") << "close" << 0 << "run returned\n" + destroyed;
    QTest::newRow("Cancel in the error dialog") << "cancel" << 217 << destroyed;
    QTest::newRow("Esc in the error dialog") << "escape" << 217 << destroyed;
    QTest::newRow("error while reporting one") << "nested" << 217 << destroyed;
    QTest::newRow("missing layout, OK") << "startup-ok" << 217 << QString();
    QTest::newRow("missing layout, Cancel") << "startup-cancel" << 217 << QString();
  }
  void endsOfTheProgram() {
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(QString, output);
    QProcess probe;
    probe.start(QStringLiteral(KMW417_EXIT_PROBE), {mode});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), status);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), output);
  }
};

QTEST_MAIN(ExitStatusTest)
#include "exit_status_test.moc"
