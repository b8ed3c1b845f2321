#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kraeved {

// A list file of the library (the book list, a book's article list) as it is shown: the titles
// and, for each title, its icon in the lists' image list (-1: none).
struct IconList {
    QStringList titles;
    QList<int> icons;
};

// Splits an icon line off a list file's lines. A last line that starts with a decimal digit is
// not a title: its digits, read from the first, give the icons of the titles in order, up to
// the first character that is not a digit or the number of titles. Titles without a digit have
// no icon. Empty lines at the end are dropped first (an empty line cannot hold a title or an
// icon digit).
IconList applyIconLine(QStringList lines);

// The same lines without the icon line and without icons (the counting walk of the statistics).
QStringList withoutIconLine(QStringList lines);

namespace library {

// TEXT\BB\TITLE.INI: the titles of book `book`'s articles.
QString articleListFile(int book);
// TEXT\BB\AA.RTF: article `article` of book `book` (14 characters).
QString articleFile(int book, int article);

// ABOUT\NN.RTF, ABOUT\NNA.RTF, ABOUT\NN.JPG: the main text, the side text and the picture of
// About entry `entry`.
QString aboutText(int entry);
QString aboutSideText(int entry);
QString aboutPicture(int entry);
// The main text behind an About picture path (ABOUT\NN.JPG -> ABOUT\NN.RTF).
QString aboutTextOfPicture(const QString &picturePath);

// The statistics report of the library for the given counts (one line per element).
QStringList statisticsLines(int books, int articles);

} // namespace library

} // namespace kraeved
