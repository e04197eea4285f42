// What the window's start costs beyond its own pixels: drawn once, with every control on it, it
// has loaded no image plugin (nor the libraries behind them). A process of its own, so that
// nothing shown before has loaded one.

#include "window_harness.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QStyle>

using rivlo::testing::WindowHarness;

class FirstPaintTest : public QObject
{
    Q_OBJECT

private slots:
    void theFirstPaintLoadsNoImagePlugin()
    {
        WindowHarness h;
        QVERIFY(h.start());
        if (h.window->style()->name() != QLatin1String("fusion") || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)) {
            QSKIP("another style than Qt 6.4's Fusion reads its own pictures as it will");
        }
        // Every control drawn, the frames without a caption and the image boxes included.
        const QImage drawn = h.window->grab().toImage();
        QVERIFY(!drawn.isNull());

        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) {
            QSKIP("no /proc/self/maps to read the loaded libraries from");
        }
        QStringList plugins;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QString library = QString::fromUtf8(line.mid(line.indexOf('/')));
            if (library.contains(QStringLiteral("/imageformats/")) && !plugins.contains(library)) {
                plugins.push_back(library);
            }
        }
        QVERIFY2(plugins.isEmpty(), qPrintable(QStringLiteral("loaded: ") + plugins.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(FirstPaintTest)
#include "first_paint_test.moc"
