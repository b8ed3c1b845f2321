#pragma once

#include "search/searchindex.h"
#include "settings/bookmarks.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;

namespace kraeved::search {

class IndexHost;
class SearchPlaceOpener;

// The rows of a search: the place of each hit and, computed when the row is first shown, its
// snippet with the matches in bold.
class SearchResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SnippetRole = Qt::UserRole + 1, DatingRole };

    using QAbstractListModel::QAbstractListModel;
    void setResult(SearchResult result);
    const SearchResult &result() const { return m_result; }
    // The reader's own bookmarks that match, a group of rows above the disc's hits.
    void setNotes(QList<Bookmark> notes);
    const QList<Bookmark> &notes() const { return m_notes; }
    // The hit of `row`, or nothing for a row of the reader's notes.
    const SearchHit *hitAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    // Besides the place (DisplayRole), its dating line and snippet: the whole row as one plain
    // text for a screen reader (Qt::AccessibleTextRole).
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const QString &snippet(int row) const;
    QString accessibleText(int row) const;

    SearchResult m_result;
    QList<Bookmark> m_notes;
    mutable QList<QString> m_snippets; // filled as rows are shown
    mutable QList<bool> m_snippetDone;
};

// Draws a row: the place in bold with the dating line on the right, the snippet below it as
// rich text.
class SearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// "Поиск по энциклопедии" (FormSearchAll): a non-modal window over the main window. The list
// follows the text as it is typed (after a short pause); Enter or a double click on a row
// opens its place in the main window, and the window stays open for the next row.
class FormSearchAll : public QWidget {
    Q_OBJECT
public:
    FormSearchAll(IndexHost &index, SearchPlaceOpener &opener, QWidget *parent = nullptr);

    QLineEdit *queryField = nullptr;
    QListView *resultList = nullptr;
    QLabel *statusLabel = nullptr;

    // Shows the window (or brings it to the front) with the edit focused and its text selected.
    void open();
    // Runs the search for the edit's text now (the pause after typing runs it otherwise).
    void runSearch();
    // Puts the suggested text into the edit and searches it.
    void applySuggestion();
    // Opens the place of row `row`.
    void openRow(int row);

    SearchResultModel &model() { return m_model; }

    // The reader's bookmarks, searched by their titles and notes beside the disc; `open` opens
    // one.
    void setReaderNotes(const QList<Bookmark> *bookmarks,
                        std::function<void(const Bookmark &)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool filterEvent(QObject *watched, QEvent *event);
    void updateStatus();

    IndexHost &m_index;
    SearchPlaceOpener &m_opener;
    SearchResultModel m_model;
    QTimer m_typing;
    const QList<Bookmark> *m_bookmarks = nullptr;
    std::function<void(const Bookmark &)> m_openBookmark;
    bool m_searched = false;
};

} // namespace kraeved::search
