/*
 * Shows the bookmarks and recent places of the host's store and edits the bookmarks in place.
 * m_rows ties the window together: it maps each list row to an index in the store, and refresh()
 * rebuilds it from the filter. Selection, editing, opening and deletion go through that mapping,
 * so an insertion or removal in the store must be followed by refresh() before rows are used
 * again. Edits and deletions are reported through the host's changed callback, and deleted
 * bookmarks wait in m_removed for undo.
 */
#include "search/bookmarkswindow.h"

#include "platform/files/discpaths.h"
#include "platform/widgets/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kraeved::search {

namespace {

constexpr QSize ThumbnailSize(66, 44);
constexpr int Padding = 4;
// describeRow() stores the note and the date under these roles, and the delegate's paint() reads
// them back.
constexpr int NoteRole = Qt::UserRole + 1;
constexpr int DateRole = Qt::UserRole + 2;

// A row: the thumbnail on the left, the title in bold with the date on the right, the note
// below it.
class BookmarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height ignores the index, so rows are equally high, as setUniformItemSizes() requires.
    // With a line spacing of 16 the text needs 36, the thumbnail's 44 wins and the row is 52 high;
    // with 24 the text's 52 wins and the row is 60.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int text = option.fontMetrics.lineSpacing() * 2 + Padding;
        return {200, std::max(text, ThumbnailSize.height()) + Padding * 2};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // With text and icon emptied, the style draws just the row's background, selection and
        // focus; the contents are painted by hand below.
        opt.text.clear();
        opt.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor textColor =
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        QColor dim = textColor;
        // The date and note are dimmed on ordinary rows only; on a selected row they keep the full
        // highlighted text colour.
        if (!selected)
            dim.setAlphaF(0.7f);
        const QRect area = opt.rect.adjusted(Padding, Padding, -Padding * 2, -Padding);
        const QRect thumb(area.topLeft(), ThumbnailSize);
        // Read from the index because opt.icon was cleared above.
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, thumb);
        // In a row 500 wide starting at x = 0, the area spans 4 to 491 and the thumbnail ends at
        // 69, so the text starts at 77 and is 414 wide. The space is kept even without a
        // thumbnail, which keeps the titles aligned.
        const int left = thumb.right() + Padding * 2;
        const int width = area.right() - left;
        const int line = opt.fontMetrics.lineSpacing();

        // The painter is shared with the other rows, so the clip, fonts and pens set here must not
        // outlast this one.
        painter->save();
        painter->setClipRect(opt.rect);
        const QString date = index.data(DateRole).toString();
        // The date may take at most a third of the text width (138 of 414), leaving the rest to
        // the title.
        const int dateWidth =
            std::min(opt.fontMetrics.horizontalAdvance(date) + Padding, width / 3);
        painter->setPen(dim);
        painter->setFont(opt.font);
        painter->drawText(QRect(area.right() - dateWidth, area.top(), dateWidth, line),
                          Qt::AlignRight | Qt::AlignVCenter, date);
        QFont bold = opt.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(textColor);
        const int titleWidth = width - dateWidth - Padding * 2;
        // The title is shortened with the bold font's metrics, the font it is drawn in; the
        // regular metrics would misjudge its width.
        painter->drawText(QRect(left, area.top(), titleWidth, line),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, titleWidth));
        painter->setFont(opt.font);
        painter->setPen(dim);
        painter->drawText(
            QRect(left, area.top() + line + Padding, width, line), Qt::AlignLeft | Qt::AlignVCenter,
            opt.fontMetrics.elidedText(index.data(NoteRole).toString(), Qt::ElideRight, width));
        painter->restore();
    }
};

// Returns the object with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename T> T *withName(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

// The child widgets still exist here; QWidget's destructor deletes them afterwards. The scroll bar
// is a signal sender of its own, so disconnecting the list does not cover it.
FormBookmarks::~FormBookmarks()
{
    // The fields lose the focus while the window's widgets are taken down, and a field that
    // loses the focus says its editing has finished: nothing of the window may hear it then.
    if (bookmarkList)
        bookmarkList->verticalScrollBar()->disconnect(this);
    for (QObject *control :
         std::initializer_list<QObject *>{filterField, bookmarkList, titleField, noteField,
                                          recentList, openButton, deleteButton, undoButton})
        if (control)
            control->disconnect(this);
}

// The host must bring a store and the open and changed callbacks, which are used without a test;
// the thumbnail callback may be left empty. The widgets belong to their Qt parents. The lists stay
// empty until open() fills them.
FormBookmarks::FormBookmarks(BookmarkHost host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_host(std::move(host))
{
    Q_ASSERT(m_host.store);
    setObjectName(QStringLiteral("FormBookmarks"));
    setWindowTitle(QStringLiteral("Закладки"));
    resize(560, 520);

    auto *layout = new QVBoxLayout(this);
    bookmarkTabs = withName(new QTabWidget(this), "BookmarkTabs");
    layout->addWidget(bookmarkTabs);

    auto *kept = new QWidget(bookmarkTabs);
    auto *keptLayout = new QVBoxLayout(kept);
    filterField = withName(new QLineEdit(kept), "BookmarkFilter");
    filterField->setPlaceholderText(QStringLiteral("Найти среди закладок и примечаний"));
    filterField->setClearButtonEnabled(true);
    filterField->setAccessibleName(QStringLiteral("Найти среди закладок"));
    keptLayout->addWidget(filterField);
    bookmarkList = withName(new QListWidget(kept), "BookmarkList");
    bookmarkList->setAccessibleName(QStringLiteral("Закладки"));
    bookmarkList->setIconSize(ThumbnailSize);
    bookmarkList->setItemDelegate(new BookmarkDelegate(bookmarkList));
    bookmarkList->setUniformItemSizes(true);
    // Rows never need sideways scrolling, because the delegate shortens title and note to the
    // row's width.
    bookmarkList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keptLayout->addWidget(bookmarkList, 1);

    auto *titleLabel = new QLabel(QStringLiteral("&Название:"), kept);
    titleField = withName(new QLineEdit(kept), "BookmarkTitle");
    titleField->setAccessibleName(QStringLiteral("Название закладки"));
    // The buddy makes the label's Alt shortcut move the focus to the field.
    titleLabel->setBuddy(titleField);
    auto *noteLabel = new QLabel(QStringLiteral("&Примечание:"), kept);
    noteField = withName(new QLineEdit(kept), "BookmarkNote");
    noteField->setAccessibleName(QStringLiteral("Примечание к закладке"));
    noteField->setPlaceholderText(QStringLiteral("Например: дом прадеда"));
    noteLabel->setBuddy(noteField);
    auto *fields = new QGridLayout;
    fields->addWidget(titleLabel, 0, 0);
    fields->addWidget(titleField, 0, 1);
    fields->addWidget(noteLabel, 1, 0);
    fields->addWidget(noteField, 1, 1);
    keptLayout->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    openButton = withName(new QPushButton(QStringLiteral("&Открыть"), kept), "OpenBookmark");
    deleteButton = withName(new QPushButton(QStringLiteral("&Удалить"), kept), "DeleteBookmark");
    undoButton =
        withName(new QPushButton(QStringLiteral("&Вернуть удалённую"), kept), "UndoBookmarkDelete");
    buttons->addWidget(openButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(undoButton);
    keptLayout->addLayout(buttons);
    bookmarkTabs->addTab(kept, QStringLiteral("Закладки"));

    recentList = withName(new QListWidget(bookmarkTabs), "RecentList");
    recentList->setAccessibleName(QStringLiteral("Недавние места"));
    bookmarkTabs->addTab(recentList, QStringLiteral("Недавние"));

    statusLabel = withName(new QLabel(this), "BookmarkStatus");
    layout->addWidget(statusLabel);

    setTabOrder(filterField, bookmarkList);
    setTabOrder(bookmarkList, titleField);
    setTabOrder(titleField, noteField);
    setTabOrder(noteField, openButton);
    setTabOrder(openButton, deleteButton);
    setTabOrder(deleteButton, undoButton);

    // Each change of the text filters anew, including the clear() in open().
    connect(filterField, &QLineEdit::textChanged, this, guard(this, [this] { refresh(); }));
    connect(bookmarkList, &QListWidget::currentRowChanged, this,
            guard(this, [this] { showSelected(); }));
    connect(bookmarkList, &QListWidget::itemActivated, this,
            guard(this, [this] { openSelected(); }));
    // Scrolling brings rows into view that have no thumbnail yet.
    connect(bookmarkList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            guard(this, [this] { loadVisibleThumbnails(); }));
    connect(recentList, &QListWidget::itemActivated, this,
            guard(this, [this](QListWidgetItem *item) { openRecent(recentList->row(item)); }));
    // This signal comes on Enter or when the focus leaves the field, so the store changes once per
    // edit and not with each letter.
    connect(titleField, &QLineEdit::editingFinished, this,
            guard(this, [this] { onTitleEdited(); }));
    connect(noteField, &QLineEdit::editingFinished, this, guard(this, [this] { onNoteEdited(); }));
    connect(openButton, &QPushButton::clicked, this, guard(this, [this] { openSelected(); }));
    connect(deleteButton, &QPushButton::clicked, this, guard(this, [this] { deleteSelected(); }));
    connect(undoButton, &QPushButton::clicked, this, guard(this, [this] { undoDelete(); }));
    // Leads to the same undoDelete() as the button, which does nothing when no deletion is left to
    // undo.
    auto *undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setObjectName(QStringLiteral("UndoBookmarkDeleteKey"));
    undoKey->setContext(Qt::WindowShortcut);
    connect(undoKey, &QShortcut::activated, this, guard(this, [this] { undoDelete(); }));
    // The filter sees the keys of these two widgets before they do; see eventFilter().
    filterField->installEventFilter(this);
    bookmarkList->installEventFilter(this);
    // No row is current yet, so this empties and disables the fields and the buttons that need a
    // bookmark.
    showSelected();
}

// Writes a row's texts but leaves its icon alone, so an edited row can be updated in place and
// keep its loaded thumbnail.
void FormBookmarks::describeRow(QListWidgetItem &item, const Bookmark &b)
{
    item.setText(b.title);
    item.setData(NoteRole, b.note);
    item.setData(DateRole, b.added.isValid() ? fileDateText(b.added) : QString());
    item.setToolTip(b.note.isEmpty() ? b.title : b.title + u'\n' + b.note);
    // A screen reader hears the row as it is drawn: the title, the note, the date.
    QStringList spoken{b.title};
    if (!b.note.isEmpty())
        spoken << b.note;
    if (b.added.isValid())
        spoken << fileDateText(b.added);
    item.setData(Qt::AccessibleTextRole, spoken.join(QStringLiteral(". ")));
}

// `select` is an index in the store, not a row. The filter is cleared first because it could hide
// that bookmark, and indexOf() would then give -1 and leave no row current. With a selection the
// focus goes to the note, ready for typing; otherwise it goes to the filter.
void FormBookmarks::open(std::optional<int> select)
{
    if (select)
        filterField->clear();
    // Needed even after clear(), which emits textChanged only if there was text to remove.
    refresh();
    fillRecent();
    bookmarkTabs->setCurrentIndex(0);
    show();
    raise();
    activateWindow();
    if (select) {
        // The newest comes first: with five bookmarks m_rows is 4, 3, 2, 1, 0, so index 4 is row
        // 0.
        const int row = int(m_rows.indexOf(*select));
        bookmarkList->setCurrentRow(row);
        noteField->setFocus();
        noteField->selectAll();
    } else {
        filterField->setFocus();
        filterField->selectAll();
    }
}

void FormBookmarks::refresh()
{
    // Remembered as a store index, since row numbers change with the filter, and read before
    // m_rows is replaced. After an insertion or removal the old index may mean another bookmark,
    // so deleteSelected() and undoDelete() set the row themselves afterwards.
    const std::optional<int> was = selectedBookmark();
    const QList<Bookmark> &all = m_host.store->bookmarks;
    m_rows = matchingBookmarks(all, filterField->text());
    {
        // Clearing and refilling would emit currentRowChanged for half-built lists. The signal is
        // held back, and showSelected() is called once below instead.
        const QSignalBlocker quiet(bookmarkList);
        bookmarkList->clear();
        // An item constructed with the list as parent is appended to it and owned by it.
        for (const int i : m_rows)
            describeRow(*new QListWidgetItem(bookmarkList), all[i]);
        const int row = was ? int(m_rows.indexOf(*was)) : -1;
        // A bookmark that dropped out of the result gives way to the first row; an empty result
        // has no current row.
        bookmarkList->setCurrentRow(row >= 0 ? row : (m_rows.isEmpty() ? -1 : 0));
    }
    statusLabel->setText(
        filterField->text().trimmed().isEmpty()
            ? QStringLiteral("Закладок: %1").arg(all.size())
            : QStringLiteral("Найдено: %1 из %2").arg(m_rows.size()).arg(all.size()));
    undoButton->setEnabled(!m_removed.isEmpty());
    showSelected();
    loadVisibleThumbnails();
}

// Called after each refresh and on scrolling. Starts at the topmost visible row and stops at the
// first one below the view; rows that already have an icon are skipped, so scrolling back does not
// ask the host again.
void FormBookmarks::loadVisibleThumbnails()
{
    if (!m_host.thumbnail)
        return;
    // Only the rows in view are decoded: a thousand bookmarks open at once.
    const QRect view = bookmarkList->viewport()->rect();
    QListWidgetItem *top = bookmarkList->itemAt(view.topLeft());
    int row = top ? bookmarkList->row(top) : 0;
    for (; row < bookmarkList->count(); ++row) {
        QListWidgetItem *item = bookmarkList->item(row);
        const QRect r = bookmarkList->visualItemRect(item);
        // Row 0 is exempt from the stop, so it is processed wherever its rectangle lies.
        if (r.top() > view.bottom() && row > 0)
            break;
        if (!item->icon().isNull())
            continue;
        const Bookmark &b = m_host.store->bookmarks[m_rows[row]];
        if (!b.photoName.isEmpty())
            item->setIcon(m_host.thumbnail(b.photoName));
    }
}

// Rows keep the order of the store's recent list, so openRecent() can use the row number directly
// as an index.
void FormBookmarks::fillRecent()
{
    recentList->clear();
    for (const Bookmark &b : m_host.store->recent)
        new QListWidgetItem(b.title, recentList);
}

// Turns the current row into a store index: with m_rows 7, 3, 0 and row 1 current the result is 3.
// Gives nothing when no row is current or the row lies outside m_rows.
std::optional<int> FormBookmarks::selectedBookmark() const
{
    const int row = bookmarkList->currentRow();
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

void FormBookmarks::showSelected()
{
    const std::optional<int> i = selectedBookmark();
    const Bookmark *b = i ? &m_host.store->bookmarks[*i] : nullptr;
    // setText() does not emit editingFinished, so filling the fields writes nothing back to the
    // store.
    titleField->setText(b ? b->title : QString());
    noteField->setText(b ? b->note : QString());
    for (QWidget *w : {static_cast<QWidget *>(titleField), static_cast<QWidget *>(noteField),
                       static_cast<QWidget *>(openButton), static_cast<QWidget *>(deleteButton)})
        w->setEnabled(b != nullptr);
}

// An empty title is refused and the stored one stays. The comparison matters because Enter and the
// later loss of focus both finish the editing; the second time nothing has changed and the host is
// not told again. The list is not filtered anew, so the row stays even if it no longer matches.
void FormBookmarks::onTitleEdited()
{
    const std::optional<int> i = selectedBookmark();
    const QString title = titleField->text().trimmed();
    if (!i || title.isEmpty() || m_host.store->bookmarks[*i].title == title)
        return;
    m_host.store->bookmarks[*i].title = title;
    describeRow(*bookmarkList->currentItem(), m_host.store->bookmarks[*i]);
    m_host.changed();
}

// Unlike the title, the note may be emptied.
void FormBookmarks::onNoteEdited()
{
    const std::optional<int> i = selectedBookmark();
    const QString note = noteField->text().trimmed();
    if (!i || m_host.store->bookmarks[*i].note == note)
        return;
    m_host.store->bookmarks[*i].note = note;
    describeRow(*bookmarkList->currentItem(), m_host.store->bookmarks[*i]);
    m_host.changed();
}

void FormBookmarks::openSelected()
{
    if (const std::optional<int> i = selectedBookmark())
        m_host.open(m_host.store->bookmarks[*i]);
}

void FormBookmarks::openRecent(int row)
{
    if (row >= 0 && row < m_host.store->recent.size())
        m_host.open(m_host.store->recent[row]);
}

void FormBookmarks::deleteSelected()
{
    const std::optional<int> i = selectedBookmark();
    if (!i)
        return;
    // Kept before refresh() rebuilds the list, so that the selection can stay at the same place.
    const int row = bookmarkList->currentRow();
    // The index is saved with the bookmark for undoDelete(). Later bookmarks move down by one in
    // the store, which leaves m_rows outdated until refresh().
    m_removed.append({*i, m_host.store->bookmarks.takeAt(*i)});
    m_host.changed();
    refresh();
    // Deleting the last of three rows gives min(2, 1) = 1, the new last row; deleting the only row
    // gives -1, no selection.
    bookmarkList->setCurrentRow(qMin(row, bookmarkList->count() - 1));
    // Set after refresh(), which would overwrite the message with the count.
    statusLabel->setText(QStringLiteral("Закладка «%1» удалена. Вернуть: Ctrl+Z")
                             .arg(m_removed.last().bookmark.title));
}

// Deletions are undone last first, so each saved index fits the list again. From A, B, C delete A
// (index 0), then C (now index 1): undo puts C back at 1 and then A at 0.
void FormBookmarks::undoDelete()
{
    if (m_removed.isEmpty())
        return;
    const Removed r = m_removed.takeLast();
    QList<Bookmark> &all = m_host.store->bookmarks;
    // Keeps the insertion within the list should the store have become shorter.
    const int index = qBound(0, r.index, int(all.size()));
    all.insert(index, r.bookmark);
    m_host.changed();
    refresh();
    // If the current filter hides the restored bookmark, indexOf() gives -1 and no row is
    // selected.
    bookmarkList->setCurrentRow(int(m_rows.indexOf(index)));
}

// Returning true keeps the key from the watched widget; other events and keys pass on. Delete acts
// only in the list, so in the filter field it still edits text.
bool FormBookmarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    bool handled = false;
    runGuarded(this, [&] {
        if (watched == filterField && key == Qt::Key_Down && bookmarkList->count() > 0) {
            bookmarkList->setFocus();
            if (bookmarkList->currentRow() < 0)
                bookmarkList->setCurrentRow(0);
            handled = true;
        } else if (watched == filterField && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter opens the current bookmark straight from the filter field; refresh() keeps a
            // row current whenever there are matches.
            openSelected();
            handled = true;
        } else if (watched == bookmarkList && key == Qt::Key_Delete) {
            deleteSelected();
            handled = true;
        } else if (key == Qt::Key_Escape) {
            close();
            handled = true;
        }
    });
    return handled;
}

} // namespace kraeved::search
