/*
 * Tests the window's controls: their starting texts and Form_Load; a thread read that fills the
 * floor list and the log a choice adds to; a status line copied into the log on click; and the
 * lists following the window's bottom on resize. The last test gives an author ID a line break and
 * checks that every row of both lists stays one line high. It also checks that each item, with its
 * breaks drawn as blanks, looks the same as a refill with the breaks replaced by blanks.
 */
#include "threaddraw/form1.h"

#include "forum_pages.h"
#include "platform/testing/loopback_server.h"
#include "platform/testing/fit_check.h"
#include "platform/testing/test_helpers.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace forum_pages;
using testing_support::LoopbackServer;
using threaddraw::Form1;

TEST(PellorinForm, ControlsAndStart)
{
    Form1 form(loopbackSettings(QStringLiteral("http://127.0.0.1:1")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pellorin v0.5"));
    // The separator is 43 characters long, the length the fit test measures beside the scroll bar.
    EXPECT_EQ(threaddraw::kLogSeparator.size(), 43);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("123"));
    EXPECT_EQ(form.Text2[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(form.Text2[1]->text(), QStringLiteral("100"));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("获取名单"));
    EXPECT_EQ(form.Command2->text(), QStringLiteral("抽奖"));
    EXPECT_EQ(form.Command3[2]->text(), QStringLiteral("获取ID资料"));
    EXPECT_EQ(form.Label1[2]->caption(), QStringLiteral("楼层|ID"));
    form.Form_Load();
    EXPECT_TRUE(form.isVisible());
    // rnd must fall in the half-open range [0, 1).
    const float r = form.rnd();
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
}

TEST(PellorinForm, FloorListLogAndResize)
{
    LoopbackServer server;
    QList<TestFloor> floors = numberedFloors(1, 3);
    // The <br/> in the second floor comes back as a CR LF pair in the log.
    floors[1].text = QStringLiteral("line one<br/>line two");
    server.serve("/p/123", threadPage("123", floors, 1));
    Form1 form(loopbackSettings(server.base()));
    form.show();
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    ASSERT_EQ(form.Combo1->count(), 3);
    // Items read "floor|id".
    EXPECT_EQ(form.Combo1->itemText(0), QStringLiteral("1|u1"));
    EXPECT_EQ(form.Combo1->itemText(2), QStringLiteral("3|u3"));
    EXPECT_EQ(form.List3->listCount(), 0);  // filling chose nothing

    // Choosing a floor puts its id in Text3 and appends a separator, "floor|id" and the floor's
    // text, selecting the last of them.
    form.Combo1->setListIndex(1);
    EXPECT_EQ(form.Text3->text(), QStringLiteral("u2"));
    ASSERT_EQ(form.List3->listCount(), 3);
    EXPECT_EQ(form.List3->list(0), threaddraw::kLogSeparator);
    EXPECT_EQ(form.List3->list(1), QStringLiteral("2|u2"));
    EXPECT_EQ(form.List3->list(2), QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(form.List3->listIndex(), 2);

    // A click on a status line copies it unchanged, time and all.
    QListWidgetItem* item = form.List1->item(1);
    // Clicks the centre of item 1's rectangle, so the click lands on that item.
    QTest::mouseClick(form.List1->viewport(), Qt::LeftButton, {}, form.List1->visualItemRect(item).center());
    // 5 = the 3 earlier entries + a separator + the copied line.
    ASSERT_EQ(form.List3->listCount(), 5);
    EXPECT_EQ(form.List3->list(3), threaddraw::kLogSeparator);
    EXPECT_EQ(form.List3->list(4), form.List1->list(1));
    EXPECT_EQ(form.List3->listIndex(), 4);

    // At 500 pixels high, both lists reach the window's bottom edge.
    form.resize(form.width(), 500);
    EXPECT_EQ(form.List1->y() + form.List1->height(), 500);
    EXPECT_EQ(form.List3->y() + form.List3->height(), 500);
    const QRect before = form.List1->geometry();
    // Too small to fit; each list keeps a 100-twip height, and its x and width stay as they were.
    form.resize(200, 40);
    EXPECT_EQ(form.List1->height(), platform::twipsToPixels(100));
    EXPECT_EQ(form.List3->height(), platform::twipsToPixels(100));
    EXPECT_EQ(form.List1->x(), before.x());
    EXPECT_EQ(form.List1->width(), before.width());
}

namespace {

// The widget as drawn, then as drawn with every line break of its items a
// blank: the same picture when each item stands whole on one line.
template <typename Refill>
void expectShownOnOneLine(QWidget* widget, const Refill& refillOneLine)
{
    // Captures the widget as drawn now, to compare with the drawing after the refill.
    const QImage asIs = widget->grab().toImage();
    refillOneLine();
    EXPECT_TRUE(asIs == widget->grab().toImage()) << widget->metaObject()->className();
}

QString blanked(QString text)
{
    // CR LF goes first, so "a\r\nb" becomes "a b" with one blank rather than two; lone CR and LF
    // follow.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

// Rebuilds the list with blanked items and restores the current row, so the highlight falls where
// it did.
void refillList(platform::ListBox* list)
{
    QStringList items;
    for (int i = 0; i < list->listCount(); ++i)
        items << blanked(list->list(i));
    const int row = list->listIndex();
    list->clearList();
    for (const QString& item : items)
        list->addListItem(item);
    list->setCurrentRow(row);
}

}  // namespace

// An author ID holding a line break, the first item of each list: every row
// is one line high and every item stands whole on its line, breaks as blanks.
TEST(PellorinForm, ItemsWithLineBreaksStandOnOneLine)
{
    LoopbackServer server;
    QList<TestFloor> floors = numberedFloors(1, 3);
    // Floors 1 and 3 share an id holding a break, so that id is reported as a duplicate reply.
    floors[0].id = floors[2].id = QStringLiteral("lf<br/>id");
    floors[0].text = QStringLiteral("a<br/>b");
    server.serve("/p/123", threadPage("123", floors, 1));
    Form1 form(loopbackSettings(server.base()));
    form.show();
    // List1's first item also holds a break.
    form.List1->clearList();
    form.List1->addListItem(QStringLiteral("first\r\nline"));
    form.Command1_Click();
    form.Text3->setText(QStringLiteral("lf\r\nid"));
    form.Command3_Click(1);
    form.Combo1->setListIndex(0);
    const QString report = QStringLiteral("[2]lf\r\nid →在1 3 重复回复");
    ASSERT_TRUE(form.List1->findItems(report, Qt::MatchExactly).size() == 1);
    ASSERT_EQ(form.List3->list(0), QStringLiteral("lf\r\nid →重复回复[2]: 1 3 "));
    ASSERT_EQ(form.Combo1->currentText(), QStringLiteral("1|lf\r\nid"));
    EXPECT_EQ(form.Text3->text(), QStringLiteral("lf\r\nid"));  // the item's text stays whole

    // A bare list in the same font gives the height of one plain row to compare against.
    platform::ListBox plain;
    plain.setFont(form.List1->font());
    plain.addListItem(QStringLiteral("x"));
    plain.show();
    const int oneLine = plain.visualItemRect(plain.item(0)).height();
    // Under two font heights, so that row holds a single line.
    EXPECT_LT(oneLine, 2 * plain.fontMetrics().height());
    for (platform::ListBox* list : {form.List1, form.List3}) {
        ASSERT_GT(list->listCount(), 3);
        for (int i = 0; i < list->listCount(); ++i)
            EXPECT_EQ(list->visualItemRect(list->item(i)).height(), oneLine) << i;
    }
    // The report, with its break as a blank, fits on one line.
    EXPECT_TRUE(testing_support::showsWhole(testing_support::textFitProblems(form.List1, blanked(report))));

    expectShownOnOneLine(form.List1, [&] { refillList(form.List1); });
    expectShownOnOneLine(form.List3, [&] { refillList(form.List3); });
    expectShownOnOneLine(form.Combo1, [&] {
        // The combo is refilled with its one item, the break now a blank.
        form.Combo1->clearList();
        form.Combo1->addListItem(QStringLiteral("1|lf id"));
        form.Combo1->setCurrentIndex(0);
    });
}
