// SPDX-License-Identifier: MIT
// Checks the main icon: every size of the PNG files embedded under
// ":/MAINICON/", square, of its nominal size and with an alpha channel; the
// pixels built into the program, the same six sizes largest first and pixel
// for pixel those files; the icon made of them; and the Windows icon file
// holding the same six sizes at 32 bits per pixel.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <array>
#include <cstdint>

#include "toolkit/qt/qt_main_icon.h"

namespace {

constexpr std::array kIconSizes{256, 128, 64, 48, 32, 16};

std::uint16_t readLe16(const QByteArray& data, qsizetype at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[at]) |
                                    (static_cast<std::uint8_t>(data[at + 1]) << 8));
}

std::uint32_t readLe32(const QByteArray& data, qsizetype at) {
  return static_cast<std::uint32_t>(readLe16(data, at)) | (static_cast<std::uint32_t>(readLe16(data, at + 2)) << 16);
}

}  // namespace

class MainIconTest : public QObject {
  Q_OBJECT

 private slots:
  void embeddedPng_data() {
    QTest::addColumn<int>("size");
    for (int size : kIconSizes) {
      QTest::newRow(qPrintable(QString::number(size))) << size;
    }
  }

  void embeddedPng() {
    QFETCH(int, size);
    const QString path = QStringLiteral(":/MAINICON/%1.png").arg(size);
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not embedded"));

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.width(), size);
    QCOMPARE(image.height(), size);
    // 32 bits per pixel: eight bits each of red, green, blue and alpha.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.depth(), 32);
    // The rounded tile leaves the corners transparent and the centre opaque;
    // an icon flattened onto a background would fail here.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
  }

  void builtInPixelsAreTheFiles() {
    const auto images = toolkit::qt::MainIconImages();
    QCOMPARE(images.size(), kIconSizes.size());
    for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
      const int size = kIconSizes[i];
      QCOMPARE(images[i].size, size);
      QImage file(QStringLiteral(":/MAINICON/%1.png").arg(size), "png");
      QVERIFY(!file.isNull());
      file = file.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(file.constScanLine(y));
        for (int x = 0; x < size; ++x) {
          const QRgb builtIn =
              images[i]
                  .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
          if (builtIn != row[x]) {
            QFAIL(qPrintable(QStringLiteral("size %1, pixel (%2, %3): built in %4, file %5")
                                 .arg(size)
                                 .arg(x)
                                 .arg(y)
                                 .arg(builtIn, 8, 16, QLatin1Char('0'))
                                 .arg(row[x], 8, 16, QLatin1Char('0'))));
          }
        }
      }
    }
  }

  // What the window icon is made of: each size as it was built in, read in
  // place, with its transparent corner and its opaque centre.
  void iconHoldsEverySize() {
    const QIcon icon = toolkit::qt::MainIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes().size(), static_cast<qsizetype>(kIconSizes.size()));
    for (int size : kIconSizes) {
      QVERIFY(icon.availableSizes().contains(QSize(size, size)));
      const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
      QCOMPARE(image.size(), QSize(size, size));
      QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
      QCOMPARE(image.pixel(size / 2, size / 2),
               QImage(QStringLiteral(":/MAINICON/%1.png").arg(size), "png").pixel(size / 2, size / 2));
    }
  }

  // The .ico directory: a 6-byte header (reserved 0, type 1, count), then one
  // 16-byte entry per image: width and height (0 meaning 256), palette size,
  // reserved, planes, bits per pixel, data size and data offset.
  void windowsIconHoldsAllSizes() {
    QFile file(QStringLiteral(KMW417_ICO_PATH));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray data = file.readAll();
    QVERIFY(data.size() >= 6);
    QCOMPARE(readLe16(data, 0), 0);
    QCOMPARE(readLe16(data, 2), 1);
    QCOMPARE(readLe16(data, 4), static_cast<std::uint16_t>(kIconSizes.size()));
    QVERIFY(data.size() >= 6 + 16 * static_cast<qsizetype>(kIconSizes.size()));

    for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
      const int size = kIconSizes[i];
      const qsizetype entry = 6 + 16 * static_cast<qsizetype>(i);
      const int width = static_cast<std::uint8_t>(data[entry]);
      const int height = static_cast<std::uint8_t>(data[entry + 1]);
      QCOMPARE(width == 0 ? 256 : width, size);
      QCOMPARE(height == 0 ? 256 : height, size);
      QCOMPARE(readLe16(data, entry + 6), 32);

      const std::uint32_t length = readLe32(data, entry + 8);
      const std::uint32_t offset = readLe32(data, entry + 12);
      QVERIFY(static_cast<qsizetype>(offset) + static_cast<qsizetype>(length) <= data.size());
      const QByteArray image = data.mid(offset, length);
      if (image.startsWith("\x89PNG\r\n\x1a\n")) {
        QImage png;
        QVERIFY(png.loadFromData(image, "PNG"));
        QCOMPARE(png.width(), size);
        QVERIFY(png.hasAlphaChannel());
      } else {
        // A bitmap image: BITMAPINFOHEADER with the height doubled for the
        // AND mask, and 32 bits per pixel so that the alpha channel is kept.
        QVERIFY(image.size() >= 40);
        QCOMPARE(readLe32(image, 0), 40u);
        QCOMPARE(static_cast<int>(readLe32(image, 4)), size);
        QCOMPARE(static_cast<int>(readLe32(image, 8)), 2 * size);
        QCOMPARE(readLe16(image, 14), 32);
      }
    }
  }
};

QTEST_MAIN(MainIconTest)
#include "main_icon_test.moc"
