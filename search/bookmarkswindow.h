#pragma once

#include "search/bookmarkfilter.h"
#include "settings/bookmarks.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace kraeved::search {

// What the bookmarks window asks of the program: the store it shows and edits, the place a row
// opens, the store written after a change, a photograph's thumbnail.
struct BookmarkHost {
    BookmarkStore *store = nullptr;
    std::function<void(const Bookmark &)> open;
    std::function<void()> changed;
    std::function<QIcon(const QString &photoName)> thumbnail;
};

// "Закладки" (FormBookmarks): a non-modal window over the main window. The bookmarks, newest
// first, with their thumbnails, titles and notes, filtered as the reader types; Enter or a
// double click opens one; the title and note of the selected one are edited below the list;
// Delete removes it and "Вернуть" (Ctrl+Z) brings the last removed back. "Недавние" lists the
// last places visited, also of earlier runs.
class FormBookmarks : public QWidget {
    Q_OBJECT
public:
    FormBookmarks(BookmarkHost host, QWidget *parent = nullptr);
    ~FormBookmarks() override;

    QTabWidget *bookmarkTabs = nullptr;
    QLineEdit *filterField = nullptr;
    QListWidget *bookmarkList = nullptr;
    QLineEdit *titleField = nullptr;
    QLineEdit *noteField = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *undoButton = nullptr;
    QListWidget *recentList = nullptr;
    QLabel *statusLabel = nullptr;

    // Shows the window (or brings it to the front) with the list brought up to date; `select`
    // is a bookmark to select (its index in the store) with its note field focused.
    void open(std::optional<int> select = std::nullopt);
    // The list again, filtered by filterField.
    void refresh();
    void openSelected();
    void openRecent(int row);
    void deleteSelected();
    void undoDelete();
    // The store's index of the selected row, or nothing.
    std::optional<int> selectedBookmark() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSelected();
    void onTitleEdited();
    void onNoteEdited();
    void fillRecent();
    void loadVisibleThumbnails();
    static void describeRow(QListWidgetItem &item, const Bookmark &b);

    BookmarkHost m_host;
    QList<int> m_rows; // the store's index of each row
    struct Removed {
        int index;
        Bookmark bookmark;
    };
    QList<Removed> m_removed;
};

} // namespace kraeved::search
