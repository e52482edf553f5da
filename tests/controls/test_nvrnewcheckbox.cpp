/*
 * Tests that Return on TNVRNewCheckBox moves focus forwards, backwards with Shift, or not at all
 * when the OnEnterKeyPress handler clears move, and that Return does not toggle the check. The box
 * sits between two line edits created in order, so the focus chain runs before, check, after.
 */
#include "controls/NVRNewCheckBox.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestNVRNewCheckBox : public QObject
{
    Q_OBJECT

private slots:
    void enterMovesFocus_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("veto");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forwards") << false << false << "after";
        QTest::newRow("backwards") << true << false << "before";
        QTest::newRow("vetoed") << false << true << "check";
    }
    void enterMovesFocus()
    {
        QWidget form;
        auto *before = new QLineEdit(&form);
        auto *check = new TNVRNewCheckBox(QStringLiteral("Opção"), &form);
        auto *after = new QLineEdit(&form);
        before->setObjectName("before");
        check->setObjectName("check");
        after->setObjectName("after");
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(before);
        layout->addWidget(check);
        layout->addWidget(after);
        QFETCH(bool, veto);
        // The handler only sets move; its sender is ignored.
        check->SetOnEnterKeyPress([veto](QObject *, bool &move) { move = !veto; });
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        check->setFocus();
        QFETCH(bool, shift);
        QTest::keyClick(check, Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QFETCH(QString, expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        // In all three rows Return moves or keeps focus without checking the box.
        QVERIFY(!check->isChecked());
    }
};

QTEST_MAIN(TestNVRNewCheckBox)
#include "test_nvrnewcheckbox.moc"
