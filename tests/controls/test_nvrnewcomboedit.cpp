/*
 * Tests TNVRNewComboEdit, a line edit with a built-in button. The tests cover its default flags,
 * that only the configured ClickKey runs the OnButtonClick handler, and that triggering
 * ButtonAction emits ButtonClicked. They also check that text is trimmed, that Alt+Up uppercases
 * it and that Return moves focus on. Last, the visible button must lie in the right part of the
 * edit and hide with SetShowButton(false).
 */
#include "controls/NVRNewComboEdit.h"

#include <QAction>
#include <QVBoxLayout>
#include <QtTest>

class TestNVRNewComboEdit : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        TNVRNewComboEdit edit;
        QVERIFY(edit.ButtonFlat());
        QVERIFY(edit.TrimText());
        QVERIFY(!edit.EmptyAsNull());
        QCOMPARE(edit.ClickKey(), 0);
        QVERIFY(edit.ShowButton());
    }

    void clickKeyPressesButton_data()
    {
        QTest::addColumn<int>("clickKey");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("expectedClicks");
        QTest::newRow("F4 set, F4 pressed") << int(Qt::Key_F4) << int(Qt::Key_F4) << 1;
        QTest::newRow("F4 set, F3 pressed") << int(Qt::Key_F4) << int(Qt::Key_F3) << 0;
        // A ClickKey of 0 means no key presses the button, so F4 gives no click.
        QTest::newRow("none") << 0 << int(Qt::Key_F4) << 0;
    }
    void clickKeyPressesButton()
    {
        QWidget form;
        auto *edit = new TNVRNewComboEdit(&form);
        (new QVBoxLayout(&form))->addWidget(edit);
        int clicks = 0;
        edit->SetOnButtonClick([&](QObject *) { ++clicks; });
        QFETCH(int, clickKey);
        edit->SetClickKey(clickKey);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
        QFETCH(int, pressed);
        QTest::keyClick(edit, Qt::Key(pressed));
        QFETCH(int, expectedClicks);
        QCOMPARE(clicks, expectedClicks);
    }

    void buttonActionClicks()
    {
        TNVRNewComboEdit edit;
        // The spy uses the signal declared on TNVRButtonEdit, so the edit is observed through that
        // type.
        QSignalSpy spy(&edit, &TNVRButtonEdit::ButtonClicked);
        edit.ButtonAction()->trigger();
        QCOMPARE(spy.count(), 1);
    }

    void enterAndCaseConventions()
    {
        QWidget form;
        auto *edit = new TNVRNewComboEdit(&form);
        auto *next = new TNVRNewComboEdit(&form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(edit);
        layout->addWidget(next);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
        // SetText trims the surrounding spaces before the text is stored.
        edit->SetText("  /tmp/pasta  ");
        QCOMPARE(edit->Text(), QStringLiteral("/tmp/pasta"));
        QTest::keyClick(edit, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(edit->Text(), QStringLiteral("/TMP/PASTA"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Return moves focus to the next edit without changing the uppercased text.
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->Text(), QStringLiteral("/TMP/PASTA"));
    }

    void buttonSitsInsideRightEnd()
    {
        QWidget form;
        auto *edit = new TNVRNewComboEdit(&form);
        (new QVBoxLayout(&form))->addWidget(edit);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // If ButtonAction has no associated objects the list stays empty, no button is found and
        // the check below fails; otherwise the edit's direct children are searched for a visible
        // QToolButton.
        const QList<QWidget *> buttons = edit->ButtonAction()->associatedObjects().isEmpty()
                                             ? QList<QWidget *>()
                                             : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QWidget *button = nullptr;
        for (QWidget *child : buttons) {
            if (child->isVisible() && child->inherits("QToolButton"))
                button = child;
        }
        QVERIFY(button != nullptr);
        // The button must start past the middle of the edit and end inside its width.
        QVERIFY(button->geometry().left() > edit->width() / 2);
        QVERIFY(button->geometry().right() < edit->width());
        edit->SetShowButton(false);
        QVERIFY(!button->isVisible());
    }
};

QTEST_MAIN(TestNVRNewComboEdit)
#include "test_nvrnewcomboedit.moc"
