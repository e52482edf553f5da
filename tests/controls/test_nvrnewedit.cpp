/*
 * Tests TNVRNewEdit, a line edit that trims its text, moves focus on Return and changes case with
 * Alt+Up and Alt+Down. It also checks CanFocus before SetFocus, routes pastes through
 * OnBeforePaste and OnAfterPaste handlers, and can block copy and cut of a password. Window holds
 * three edits named first, second and last in creation order, so the focus chain runs through them
 * in that order and wraps from last to first. The Brazilian locale is set before every test.
 */
#include "controls/NVRNewEdit.h"

#include <QClipboard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

class TestNVRNewEdit : public QObject
{
    Q_OBJECT

private:
    struct Window
    {
        QWidget form;
        TNVRNewEdit *first = new TNVRNewEdit(&form);
        TNVRNewEdit *second = new TNVRNewEdit(&form);
        TNVRNewEdit *last = new TNVRNewEdit(&form);
        Window()
        {
            first->setObjectName("first");
            second->setObjectName("second");
            last->setObjectName("last");
            auto *layout = new QVBoxLayout(&form);
            layout->addWidget(first);
            layout->addWidget(second);
            layout->addWidget(last);
        }
        // Returns the wait result so callers can QVERIFY it; the key tests need the form active.
        bool Show()
        {
            form.show();
            QApplication::setActiveWindow(&form);
            return QTest::qWaitForWindowActive(&form);
        }
    };

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void trimsText_data()
    {
        QTest::addColumn<bool>("trim");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trim on") << true << "  abc  " << "abc";
        QTest::newRow("trim off") << false << "  abc  " << "  abc  ";
        // Tabs, carriage returns and newlines at both ends are trimmed, while the space inside abc
        // d stays.
        QTest::newRow("control characters") << true << "\t\r\nabc d\n" << "abc d";
        QTest::newRow("only blanks") << true << "   " << "";
    }
    void trimsText()
    {
        QFETCH(bool, trim);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        TNVRNewEdit edit;
        edit.SetTrimText(trim);
        edit.SetText(written);
        QCOMPARE(edit.Text(), expected);
        // Both Text and the plain QLineEdit text return the trimmed string, so SetText stores it
        // trimmed.
        QCOMPARE(edit.text(), expected);
    }

    void readingTrimsTypedText()
    {
        TNVRNewEdit edit;
        // setText from QLineEdit keeps the spaces; Text trims them when read.
        edit.setText(" typed ");
        QCOMPARE(edit.Text(), QStringLiteral("typed"));
    }

    void enterMovesFocus_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("veto");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forwards") << "first" << false << false << "second";
        QTest::newRow("backwards") << "second" << true << false << "first";
        // From the last edit, Return wraps to the first.
        QTest::newRow("wraps after last") << "last" << false << false << "first";
        QTest::newRow("vetoed") << "second" << false << true << "second";
    }
    void enterMovesFocus()
    {
        QFETCH(QString, from);
        QFETCH(bool, shift);
        QFETCH(bool, veto);
        Window w;
        QVERIFY(w.Show());
        auto *edit = w.form.findChild<TNVRNewEdit *>(from);
        edit->SetText("abc");
        edit->SetOnEnterKeyPress([veto](QObject *, bool &move) { move = !veto; });
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // A hand-built event is sent instead of keyClick so the test can check that the edit
        // accepted it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier, "\r");
        QApplication::sendEvent(edit, &press);
        QVERIFY(press.isAccepted());
        QFETCH(QString, expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        // Moving focus leaves the text as set.
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }

    void altChangesCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up") << "ação" << int(Qt::Key_Up) << "AÇÃO";
        QTest::newRow("down") << "AÇÃO" << int(Qt::Key_Down) << "ação";
        // Case change also trims, so ' mãe ' becomes MÃE, and accented letters change case too.
        QTest::newRow("up trims") << " mãe " << int(Qt::Key_Up) << "MÃE";
    }
    void altChangesCase()
    {
        Window w;
        QVERIFY(w.Show());
        QFETCH(QString, text);
        w.first->setText(text);
        w.first->setFocus();
        QFETCH(int, key);
        QTest::keyClick(w.first, Qt::Key(key), Qt::AltModifier);
        QFETCH(QString, expected);
        QCOMPARE(w.first->text(), expected);
        // The changed text is left fully selected.
        QCOMPARE(w.first->selectedText(), expected);
    }

    void setFocusOnHiddenPageDoesNothing()
    {
        QTabWidget tabs;
        auto *page1 = new QWidget;
        auto *page2 = new QWidget;
        auto *visible = new TNVRNewEdit(page1);
        auto *hidden = new TNVRNewEdit(page2);
        tabs.addTab(page1, "Um");
        tabs.addTab(page2, "Dois");
        tabs.show();
        QApplication::setActiveWindow(&tabs);
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        visible->SetFocus();
        QVERIFY(visible->hasFocus());
        // The edit on the tab page not shown cannot take focus, so SetFocus on it leaves focus on
        // the visible edit.
        QVERIFY(!hidden->CanFocus());
        hidden->SetFocus();
        QVERIFY(visible->hasFocus());
        QVERIFY(!hidden->hasFocus());
    }

    void canFocusNeedsAWindow()
    {
        TNVRNewEdit alone;
        // An edit with no window cannot focus; SetFocus on it is only called here, not checked.
        QVERIFY(!alone.CanFocus());
        alone.SetFocus();
        QWidget form;
        auto *edit = new TNVRNewEdit(&form);
        QVERIFY(edit->CanFocus()); // a hidden window that is not active
        edit->setEnabled(false);
        // Disabling the edit makes CanFocus false even inside a window.
        QVERIFY(!edit->CanFocus());
    }

    void pasteReadOnlyCallsNothing()
    {
        Window w;
        QVERIFY(w.Show());
        QGuiApplication::clipboard()->setText("colado");
        int before = 0;
        int after = 0;
        w.first->SetOnBeforePaste([&](QObject *, QString &) { ++before; });
        w.first->SetOnAfterPaste([&](QObject *) { ++after; });
        w.first->setReadOnly(true);
        w.first->setText("fixo");
        w.first->setFocus();
        // Both the shortcut and a direct Paste call are tried on the read-only edit; neither
        // changes fixo nor calls a handler.
        QTest::keyClick(w.first, Qt::Key_V, Qt::ControlModifier);
        w.first->Paste();
        QCOMPARE(w.first->text(), QStringLiteral("fixo"));
        QCOMPARE(before, 0);
        QCOMPARE(after, 0);
    }

    void pasteGoesThroughEvents()
    {
        Window w;
        QVERIFY(w.Show());
        QGuiApplication::clipboard()->setText("colado");
        QStringList calls;
        // OnBeforePaste receives the clipboard text by reference; the uppercase text it writes is
        // what gets pasted.
        w.first->SetOnBeforePaste([&](QObject *sender, QString &s) {
            QCOMPARE(sender, w.first);
            calls << "before:" + s;
            s = s.toUpper();
        });
        w.first->SetOnAfterPaste([&](QObject *) { calls << "after:" + w.first->text(); });
        w.first->setFocus();
        QTest::keyClick(w.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.first->text(), QStringLiteral("COLADO"));
        // The changed text is also written back to the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("COLADO"));
        // The before handler sees the original text and the after handler sees the pasted result,
        // in that order.
        QCOMPARE(calls, (QStringList{"before:colado", "after:COLADO"}));
    }

    void pasteWithoutTextDoesNothing()
    {
        Window w;
        QVERIFY(w.Show());
        // With an empty clipboard, Paste changes nothing and OnAfterPaste is not called.
        QGuiApplication::clipboard()->clear();
        int after = 0;
        w.first->SetOnAfterPaste([&](QObject *) { ++after; });
        w.first->setText("abc");
        w.first->Paste();
        QCOMPARE(w.first->text(), QStringLiteral("abc"));
        QCOMPARE(after, 0);
    }

    void protectedPasswordRefusesCopyAndCut_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("copy") << int(Qt::Key_C);
        QTest::newRow("cut") << int(Qt::Key_X);
    }
    void protectedPasswordRefusesCopyAndCut()
    {
        Window w;
        QVERIFY(w.Show());
        w.first->SetThemedPassword(true);
        w.first->SetProtectPassword(true);
        // After both setters the edit shows in Password echo mode.
        QCOMPARE(w.first->echoMode(), QLineEdit::Password);
        w.first->setText("segredo");
        QGuiApplication::clipboard()->setText("antes");
        w.first->setFocus();
        w.first->selectAll();
        QFETCH(int, key);
        QTest::keyClick(w.first, Qt::Key(key), Qt::ControlModifier);
        // Neither copy nor cut reaches the clipboard, and cut leaves the text in place.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
        QCOMPARE(w.first->text(), QStringLiteral("segredo"));
    }

    void unprotectedEditCopies()
    {
        Window w;
        QVERIFY(w.Show());
        w.first->setText("aberto");
        w.first->setFocus();
        w.first->selectAll();
        QTest::keyClick(w.first, Qt::Key_C, Qt::ControlModifier);
        // Without password protection, Ctrl+C copies the selection as usual.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("aberto"));
    }
};

QTEST_MAIN(TestNVRNewEdit)
#include "test_nvrnewedit.moc"
