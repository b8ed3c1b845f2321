// bench-bookmarks [--quick]
//
// The bookmarks window over 1,000 bookmarks (titles of places and the reader's notes in
// Russian, a thumbnail drawn for each photograph's row as it comes into view): the time from
// the command to the window shown with its list filled and painted, the median of 20 rounds
// (target under 50 ms); then the list following the filter as it is typed, key by key, over
// 12 queries (one and two words, a word's other form, a prefix, a note's word): median and
// 95th percentile per key (target under 10 ms). --quick runs 3 rounds and 3 queries: only that
// the benchmark still runs. The last line is "filter p95 ms: X".

#include "search/bookmarkswindow.h"
#include "tools/bench/common/median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kraeved;

namespace {

const char *const Places[] = {"Соборная площадь", "Дворянская улица", "Торговые ряды",
                              "Заречье",          "Набережная",       "Гимназия",
                              "Пожарная каланча", "Вокзал",           "Городской сад",
                              "Купеческий дом",   "Мельница",         "Пристань"};
const char *const Notes[] = {"дом прадеда",
                             "здесь работала бабушка",
                             "",
                             "спросить у краеведа",
                             "снимок для альбома",
                             "",
                             "наш двор, 1950-е",
                             "",
                             "где был пожар"};

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));

    BookmarkStore store;
    const QDateTime start(QDate(2026, 1, 1), QTime(10, 0));
    for (int i = 0; i < 1000; ++i) {
        const int kind = i % 3;
        Bookmark b;
        b.added = start.addSecs(qint64(i) * 3600);
        b.note = QString::fromUtf8(Notes[i % 9]);
        if (kind == 0) {
            b.place = ReaderPlace::libraryArticle(i % 7, i % 40);
            b.title = QStringLiteral("История города — %1, статья %2")
                          .arg(QString::fromUtf8(Places[i % 12]))
                          .arg(i);
        } else {
            b.place = ReaderPlace::photograph(i % 10, i % 12, i % 25, PhotoKind::Old);
            b.title = QStringLiteral("%1, %2 г.")
                          .arg(QString::fromUtf8(Places[(i * 7) % 12]))
                          .arg(1880 + i % 120);
            b.photoName = QStringLiteral("%1\\%2\\%3S.JPG").arg(i % 10).arg(i % 12).arg(192000 + i);
        }
        store.bookmarks.append(b);
    }

    search::BookmarkHost host;
    host.store = &store;
    host.open = [](const Bookmark &) {};
    host.changed = [] {};
    // A drawn thumbnail costs about what a small decode does not; the window asks for the rows
    // in view only.
    host.thumbnail = [](const QString &name) {
        QPixmap p(66, 44);
        p.fill(QColor::fromHsv(int(qHash(name) % 360), 80, 200));
        QPainter painter(&p);
        painter.drawRect(0, 0, 65, 43);
        return QIcon(p);
    };

    std::vector<double> opens;
    const int rounds = quick ? 3 : 20;
    for (int r = 0; r < rounds; ++r) {
        search::FormBookmarks window(host);
        QElapsedTimer t;
        t.start();
        window.open();
        window.repaint();
        QCoreApplication::processEvents();
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
        window.close();
    }

    const QStringList queries = {
        QStringLiteral("дворянская"),     QStringLiteral("прадеда"),  QStringLiteral("пожар"),
        QStringLiteral("улица 1912"),     QStringLiteral("гимназии"), QStringLiteral("набер"),
        QStringLiteral("купеческий дом"), QStringLiteral("бабушка"),  QStringLiteral("сад"),
        QStringLiteral("история вокзал"), QStringLiteral("снимок"),   QStringLiteral("каланча")};
    search::FormBookmarks window(host);
    window.open();
    QCoreApplication::processEvents();
    std::vector<double> keys;
    int shown = 0;
    for (int q = 0; q < (quick ? 3 : int(queries.size())); ++q) {
        window.filterField->clear();
        QCoreApplication::processEvents();
        const QString &query = queries[q];
        for (int n = 1; n <= query.size(); ++n) {
            QElapsedTimer t;
            t.start();
            window.filterField->setText(query.left(n));
            window.bookmarkList->repaint();
            keys.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        shown += window.bookmarkList->count();
    }

    std::printf("bookmarks: %lld, rows found over the queries: %d\n",
                static_cast<long long>(store.bookmarks.size()), shown);
    std::printf("open ms: %.2f (median of %d; target under 50)\n", bench::median(opens), rounds);
    std::printf("filter median ms: %.2f\n", bench::median(keys));
    std::printf("filter p95 ms: %.2f (%zu keys; target under 10)\n", percentile(keys, 0.95),
                keys.size());
    return 0;
}
