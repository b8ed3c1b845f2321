// The about page of the main window: its controls, made, named and placed.

#include "ui/formkit.h"
#include "ui/formwidgets.h"

namespace kraeved {

using namespace formkit;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

void AboutPage::build(QWidget *page)
{
    aboutFrame = named(groupBox(page, s(" Содержание: "), {0, 2, 366, 46}), "GroupBox8");
    aboutEntryList = named(dropDownList(aboutFrame, {8, 17, 349, 21}), "ComboBox4");

    // The side text looks printed on the page: no border, the page shows through.
    aboutSummaryPane = named(richPane(page, {0, 52, 366, 254}), "RichEdit2");
    aboutSummaryPane->setFrameStyle(QFrame::NoFrame);
    aboutSummaryPane->viewport()->setAutoFillBackground(false);
    {
        QPalette pal = aboutSummaryPane->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        aboutSummaryPane->setPalette(pal);
    }

    aboutPictureFrame = named(panel(page, {375, 2, 408, 305}, true), "Panel3");
    auto *caption = label(aboutPictureFrame, s("800x600"), {2, 2, 404, 301}, Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("Panel3Caption"));
    setTextColour(caption, QColor(192, 192, 192));
    caption->lower();
    aboutPicture = named(picture(aboutPictureFrame, {3, 2, 402, 300}, true), "Image17");

    aboutTextPane = named(richPane(page, {0, 314, 783, 194}), "RichEdit3");
    aboutTextPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    aboutTextPane->setContextMenuPolicy(Qt::CustomContextMenu);
}

} // namespace kraeved
