/*
 * Drives the platform controls with Qt's test tools and checks what a user and the program each
 * see. A text box counts real changes only, cuts text that is pasted, inserted or dropped at its
 * first line break, and keeps line breaks the program sets. A combo list signals clicks on
 * selection but not on filling. A check box steps its value on each click, and a label keeps its
 * raw caption. List and combo items are drawn on one line, and several checks compare widget grabs
 * pixel for pixel, after shown widgets have had their events processed.
 */
#include "platform/controls.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

TEST(Controls, TextBoxChangeRunsForCodeAndTyping)
{
    TextBox box("1");
    QSignalSpy spy(&box, &TextBox::change);
    // Setting the same text twice counts once, and the typed "3" lands after "2" because setText
    // leaves the cursor at the end, so the spy sees exactly 2 changes.
    box.setText("2");
    box.setText("2");
    QTest::keyClicks(&box, "3");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(box.text(), "23");
}

TEST(Controls, TextBoxCutsPastedTextAtTheFirstLineBreakAndHoldsAnyLength)
{
    TextBox box;
    QSignalSpy spy(&box, &TextBox::change);
    // The clipboard holds "ab\r\ncd", so only "ab" is pasted, and that is one change.
    QApplication::clipboard()->setText("ab\r\ncd");
    box.setFocus();
    QTest::keySequence(&box, QKeySequence::Paste);
    EXPECT_EQ(box.text(), "ab");
    EXPECT_EQ(spy.count(), 1);

    // Pasted between two characters: the text after the cursor stays.
    box.setText("xz");
    // Cursor between "x" and "z": only "1" of "1\n2" goes in, and the cursor ends just after it,
    // at 2.
    box.setCursorPosition(1);
    QApplication::clipboard()->setText("1\n2");
    QTest::keySequence(&box, QKeySequence::Paste);
    EXPECT_EQ(box.text(), "x1z");
    EXPECT_EQ(box.cursorPosition(), 2);
    box.setText("");
    QApplication::clipboard()->setText("\rcd");
    // A paste whose text starts with a line break inserts nothing; calling paste() directly cuts
    // the text the same way a key press does.
    box.paste();
    EXPECT_EQ(box.text(), "");
    // insert() cuts too: "line\rrest" adds only "line".
    box.insert("line\rrest");
    EXPECT_EQ(box.text(), "line");

    // A dropped text is cut the same way.
    QMimeData mime;
    mime.setText("drop\r\nped");
    box.setText("");
    // The box is sized so that the drag and drop point (5, 5) falls inside it; the enter event is
    // sent before the drop, as in a real drag.
    box.resize(200, 24);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    EXPECT_EQ(box.text(), "drop");

    // Forty thousand characters set by code and one more typed at the end all stay, so no length
    // cap trims the text.
    const QString whole(40000, u'好');
    box.setText(whole);
    EXPECT_EQ(box.text(), whole);
    box.end(false);
    QTest::keyClicks(&box, "1");
    EXPECT_EQ(box.text().size(), 40001);
}

TEST(Controls, TextBoxKeepsLineBreaksSetByTheProgram)
{
    TextBox box;
    QSignalSpy spy(&box, &TextBox::change);
    // Program text keeps both "\r\n" and a lone "\n", and each setText with new text counts as a
    // change.
    box.setText("amy\r\nx");
    EXPECT_EQ(box.text(), "amy\r\nx");
    box.setText("\nlf");
    EXPECT_EQ(box.text(), "\nlf");
    EXPECT_EQ(spy.count(), 2);

    // Typing keeps the breaks already there; only what is pasted is cut.
    box.setFocus();
    // end(false) moves the cursor past the last character without selecting anything, so "z" is
    // appended.
    box.end(false);
    QTest::keyClicks(&box, "z");
    EXPECT_EQ(box.text(), "\nlfz");
    box.setCursorPosition(0);
    QApplication::clipboard()->setText("p\rq");
    QTest::keySequence(&box, QKeySequence::Paste);
    // Pasting "p\rq" at position 0 inserts only "p", and the "\n" already in the text stays.
    EXPECT_EQ(box.text(), "p\nlfz");
    EXPECT_EQ(box.cursorPosition(), 1);
    TextBox made("a\r\nb");
    EXPECT_EQ(made.text(), "a\r\nb");
}

TEST(Controls, ComboClickRunsOnSelectionNeverOnFilling)
{
    ComboList combo;
    QSignalSpy spy(&combo, &ComboList::click);
    // Filling neither fires click nor picks an item, so the index stays -1.
    combo.fill({"a", "b"});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(combo.listIndex(), -1);
    combo.setListIndex(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.currentText(), "b");
    // Adding an item afterwards keeps the selection at 1 and fires nothing.
    combo.addListItem("c");
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(spy.count(), 1);
}

TEST(Controls, CheckBoxValuesAndClicks)
{
    // The box starts at value 2; one click takes it to 1 and the next to 0.
    CheckBox box("x", 2);
    EXPECT_EQ(box.value(), 2);
    QSignalSpy ups(&box, &CheckBox::mouseUp);
    int valueAtMouseUp = -1;
    // The value is read inside the mouseUp handler to show it has already changed when mouseUp
    // fires.
    QObject::connect(&box, &CheckBox::mouseUp, [&] { valueAtMouseUp = box.value(); });
    box.resize(80, 20);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(box.value(), 1);
    EXPECT_EQ(valueAtMouseUp, 1);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(box.value(), 0);
    // Setting the value from code does not emit mouseUp, so the count stays at the two clicks.
    box.setValue(1);
    EXPECT_EQ(ups.count(), 2);
}

TEST(Controls, LabelKeepsItsCaptionAndTwipsPlaceInPixels)
{
    // caption() returns "\r\n" as given, while the displayed text holds only "\n".
    Label label(QString::fromUtf8("造价\r\n2"));
    EXPECT_EQ(label.caption(), QString::fromUtf8("造价\r\n2"));
    EXPECT_EQ(label.text(), QString::fromUtf8("造价\n2"));
    // At 15 twips to the pixel, 150, 30 and 1515 become 10, 2 and 101, and a height of 7 twips
    // becomes 0.
    placeTwips(&label, 150, 30, 1515, 7);
    EXPECT_EQ(label.geometry(), QRect(10, 2, 101, 0));
}

// Rows are one line of the font high whatever the first row holds, items
// keep their text and show it on one line, and an item longer than the row
// the list measured shows to the list's edge.
TEST(Controls, ListRowsAreOneLineHighAndShowTheirItemWhole)
{
    // Each "\r\n", "\r" or "\n" becomes one space, so the "\r\n\r\n" before "e" gives two spaces.
    EXPECT_EQ(oneLineText(QString::fromUtf8("a\r\nb\rc\nd\r\n\r\ne")), QString::fromUtf8("a b c d  e"));
    // The line and paragraph separators of pasted or page text break lines
    // too; a tab stays.
    EXPECT_EQ(oneLineText(QString::fromUtf8("a\u2028b\u2029c\td")), QString::fromUtf8("a b c\td"));
    {
        // An item split by U+2028 and U+2029 must draw exactly like the same item with spaces.
        ListBox separated;
        separated.addListItem(QString::fromUtf8("上行\u2028下行\u2029末行"));
        ListBox blanks;
        blanks.addListItem(QString::fromUtf8("上行 下行 末行"));
        for (ListBox* list : {&separated, &blanks}) {
            list->resize(300, 120);
            list->show();
        }
        // Events are processed so that both lists lay out and paint before they are grabbed.
        QCoreApplication::processEvents();
        EXPECT_EQ(separated.viewport()->grab().toImage(), blanks.viewport()->grab().toImage());
    }
    ListBox broken;
    broken.addListItem(QString::fromUtf8("两\r\n行"));
    broken.addListItem("x");
    ListBox plain;
    plain.addListItem("x");
    for (ListBox* list : {&broken, &plain}) {
        list->resize(300, 120);
        list->show();
    }
    // A row must be shorter than two font lines, and a row whose item holds a line break must be
    // just as high, while list(0) still returns the item's text unchanged.
    const int row = plain.visualItemRect(plain.item(0)).height();
    EXPECT_LT(row, 2 * plain.fontMetrics().height());
    EXPECT_EQ(broken.visualItemRect(broken.item(0)).height(), row);
    EXPECT_EQ(broken.visualItemRect(broken.item(1)).height(), row);
    EXPECT_EQ(broken.list(0), QString::fromUtf8("两\r\n行"));

    // Measured on a short row, then a long one added: drawn as a list that
    // was measured on the long one draws it.
    const QString longItem = QString::fromUtf8("一行比第一行长得多的文字 long");
    // Events are processed here so that the list measures its rows with only the short item before
    // the long one arrives.
    QCoreApplication::processEvents();
    plain.addListItem(longItem);
    ListBox alone;
    alone.addListItem("x");
    alone.addListItem(longItem);
    alone.resize(300, 120);
    alone.show();
    QCoreApplication::processEvents();
    const QImage both = plain.viewport()->grab().toImage();
    const QImage one = alone.viewport()->grab().toImage();
    const QRect second = plain.visualItemRect(plain.item(1));
    // Only the band of the second row is compared, from the top of that row down one row height.
    EXPECT_EQ(both.copy(0, second.top(), both.width(), row), one.copy(0, second.top(), one.width(), row));

    // A combo box shows its chosen item on one line.
    ComboList combo;
    combo.addListItem(QString::fromUtf8("4|crlf\r\nid"));
    combo.setCurrentIndex(0);
    ComboList blank;
    blank.addListItem(QString::fromUtf8("4|crlf id"));
    blank.setCurrentIndex(0);
    combo.resize(120, 24);
    blank.resize(120, 24);
    // The combo keeps its text with the break, yet it draws the same as a combo whose item has a
    // space in its place.
    EXPECT_EQ(combo.currentText(), QString::fromUtf8("4|crlf\r\nid"));
    EXPECT_EQ(combo.grab().toImage(), blank.grab().toImage());
}
