/*
 * Checks the anchor arithmetic in two ways: as plain calls of AnchorLayout::place on a table of
 * rectangles, and through a live layout that moves real buttons. The rows go from place_data to
 * place, which supplies the 1000 x 500 design size itself, so a new row's expected rectangle must
 * be worked out against that size.
 */
#include "patience.h"
#include "ui/anchorlayout.h"

#include <QPushButton>
#include <QTest>

class TestAnchorLayout : public QObject {
    Q_OBJECT
private slots:
    void place_data();
    void place();
    void resizesRealWidgets();
};

using A = AnchorLayout;
Q_DECLARE_METATYPE(AnchorLayout::Anchors)

void TestAnchorLayout::place_data() {
    QTest::addColumn<QRect>("design");
    QTest::addColumn<AnchorLayout::Anchors>("anchors");
    QTest::addColumn<QSize>("now");
    QTest::addColumn<QRect>("expected");
    const QRect d(100, 50, 200, 40);  // in a 1000 x 500 design
    QTest::newRow("left top stays") << d << A::Anchors(A::Left | A::Top) << QSize(1200, 600) << d;
    // Both pairs of edges keep their distances, so the growth goes into the size: 200 + 200 = 400
    // wide, 40 + 100 = 140 high.
    QTest::newRow("all four stretches") << d << A::Anchors(A::Left | A::Top | A::Right | A::Bottom)
                                       << QSize(1200, 600) << QRect(100, 50, 400, 140);
    QTest::newRow("right keeps its distance") << d << A::Anchors(A::Top | A::Right) << QSize(1200, 600)
                                             << QRect(300, 50, 200, 40);
    // With neither left nor right, the middle at x 200 is 0.2 of 1000, so it lands at 400 of 2000,
    // and the left edge at 400 - 100 = 300.
    QTest::newRow("bottom alone: middle keeps its fraction")
        << d << A::Anchors(A::Bottom) << QSize(2000, 600) << QRect(300, 150, 200, 40);
    QTest::newRow("nothing changes at the design size")
        << d << A::Anchors(A::Bottom) << QSize(1000, 500) << d;
}

void TestAnchorLayout::place() {
    QFETCH(QRect, design);
    QFETCH(AnchorLayout::Anchors, anchors);
    QFETCH(QSize, now);
    QFETCH(QRect, expected);
    QCOMPARE(AnchorLayout::place(design, anchors, QSize(1000, 500), now), expected);
}

void TestAnchorLayout::resizesRealWidgets() {
    QWidget parent;
    auto* layout = new AnchorLayout(QSize(400, 300), &parent);
    auto* stretch = new QPushButton(&parent);
    auto* oneline = new QPushButton(&parent);
    layout->addWidget(stretch, QRect(10, 10, 100, 100), A::Left | A::Top | A::Right | A::Bottom);
    layout->addWidget(oneline, QRect(10, 200, 100, 22), A::Left | A::Top | A::Right | A::Bottom,
                      A::Size::keepheight);
    parent.show();
    QCOMPARE(parent.size(), QSize(400, 300));
    parent.resize(500, 350);
    // The layout may run only once events are handled, hence the retry; after it the second button
    // can be compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(stretch->geometry(), QRect(10, 10, 200, 150), patience);
    QCOMPARE(oneline->geometry(), QRect(10, 200, 200, 22));
    parent.resize(100, 100);  // never smaller than the design
    QTRY_COMPARE_WITH_TIMEOUT(parent.size(), QSize(400, 300), patience);
}

QTEST_MAIN(TestAnchorLayout)
#include "tst_anchorlayout.moc"
