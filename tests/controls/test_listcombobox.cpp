/*
 * Tests TListComboBox, a combo box that keeps a list of values parallel to its item texts. The
 * tests check how ValueText picks the value at the current index, that stored values are copied,
 * and that F9 toggles item texts between a value-first form and the plain texts. They also check
 * that Escape returns to the index held when Loaded was called, and how Return moves focus through
 * a caller-supplied handler. Further tests cover how SortAll reorders texts and values together
 * and how MenuWidth limits the popup list. Widget tests build a Window and must show and focus it
 * before sending keys, because key handling needs an active window with focus on the combo.
 */
#include "controls/ListComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestListComboBox : public QObject
{
    Q_OBJECT

private:
    // Shared fixture: three children of one form, created in this order so Qt's default tab chain
    // runs before, combo, after, which the focus tests depend on. The form owns the children, so
    // they are destroyed with the Window.
    struct Window
    {
        QWidget form;
        QLineEdit *before = new QLineEdit(&form);
        TListComboBox *combo = new TListComboBox(&form);
        QLineEdit *after = new QLineEdit(&form);
        Window()
        {
            auto *layout = new QVBoxLayout(&form);
            layout->addWidget(before);
            layout->addWidget(combo);
            layout->addWidget(after);
            // Texts and values are parallel lists: index 1 pairs text 8k with value 8192.
            combo->SetItems({QStringLiteral("4k"), QStringLiteral("8k"), QStringLiteral("16k")});
            combo->SetItemsValues({QStringLiteral("4096"), QStringLiteral("8192"), QStringLiteral("16384")});
            combo->SetItemIndex(0);
            // Loaded is called after index 0 is set, so 0 is the index Escape returns to in
            // escReturnsToLoadedIndex.
            combo->Loaded();
        }
        // Returns false instead of asserting so the caller can wrap it in QVERIFY; keys sent
        // before the window is active and the combo has focus would not reach the combo.
        bool ShowAndFocusCombo()
        {
            form.show();
            QApplication::setActiveWindow(&form);
            if (!QTest::qWaitForWindowActive(&form))
                return false;
            combo->setFocus();
            return combo->hasFocus();
        }
    };

private slots:
    void valueText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        const QStringList pages = {"4k", "8k", "16k"};
        QTest::newRow("page size 8k") << pages << QStringList{"4096", "8192", "16384"} << 1 << "8192";
        // Index -1, an index past the end of the values, and an empty value list each give an
        // empty string rather than an error.
        QTest::newRow("nothing selected") << pages << QStringList{"4096", "8192", "16384"} << -1 << "";
        QTest::newRow("value missing") << pages << QStringList{"4096", "8192"} << 2 << "";
        QTest::newRow("no values") << pages << QStringList{} << 0 << "";
    }
    void valueText()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, values);
        QFETCH(int, index);
        TListComboBox combo;
        combo.SetItems(items);
        combo.SetItemsValues(values);
        combo.SetItemIndex(index);
        QFETCH(QString, expected);
        QCOMPARE(combo.ValueText(), expected);
    }

    void itemsValuesIsACopy()
    {
        // Changing the caller's list after SetItemsValues must leave the stored first value as 1.
        TListComboBox combo;
        QStringList values = {"1", "2"};
        combo.SetItemsValues(values);
        values[0] = "x";
        QCOMPARE(combo.ItemsValues().at(0), QStringLiteral("1"));
    }

    void f9ShowsValuesAndBack()
    {
        Window w;
        QVERIFY(w.ShowAndFocusCombo());
        w.combo->SetItemIndex(1);
        QTest::keyClick(w.combo, Qt::Key_F9);
        QVERIFY(w.combo->ShowValue());
        // In value mode the text reads value, then ' || ', then the original text; the selected
        // index stays 1 through both toggles.
        QCOMPARE(w.combo->itemText(1), QStringLiteral("8192 || 8k"));
        QCOMPARE(w.combo->ItemIndex(), 1);
        QTest::keyClick(w.combo, Qt::Key_F9);
        QVERIFY(!w.combo->ShowValue());
        QCOMPARE(w.combo->Items(), (QStringList{"4k", "8k", "16k"}));
        QCOMPARE(w.combo->ItemIndex(), 1);
    }

    void f9SkipsEntryWithoutValue()
    {
        Window w;
        w.combo->SetItemsValues({"4096", "8192"});
        QVERIFY(w.ShowAndFocusCombo());
        QTest::keyClick(w.combo, Qt::Key_F9);
        // The third item has no value, so its text is left as 16k while the first two gain their
        // value prefix.
        QCOMPARE(w.combo->Items(), (QStringList{"4096 || 4k", "8192 || 8k", "16k"}));
        QTest::keyClick(w.combo, Qt::Key_F9);
        QCOMPARE(w.combo->Items(), (QStringList{"4k", "8k", "16k"}));
    }

    void escReturnsToLoadedIndex()
    {
        Window w;
        QVERIFY(w.ShowAndFocusCombo());
        // Two Down presses move the index from the loaded 0 to 2.
        QTest::keyClick(w.combo, Qt::Key_Down);
        QTest::keyClick(w.combo, Qt::Key_Down);
        QCOMPARE(w.combo->ItemIndex(), 2);
        QTest::keyClick(w.combo, Qt::Key_Escape);
        QCOMPARE(w.combo->ItemIndex(), 0);
        QCOMPARE(w.combo->ValueText(), QStringLiteral("4096"));
    }

    void enterMovesFocus_data()
    {
        QTest::addColumn<bool>("veto");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("expectedFocus");
        QTest::newRow("forwards") << false << false << "after";
        QTest::newRow("backwards") << false << true << "before";
        QTest::newRow("vetoed") << true << false << "combo";
    }
    void enterMovesFocus()
    {
        QFETCH(bool, veto);
        QFETCH(bool, shift);
        QFETCH(QString, expectedFocus);
        Window w;
        w.before->setObjectName("before");
        w.combo->setObjectName("combo");
        w.after->setObjectName("after");
        int asked = 0;
        // The handler must run exactly once, with the combo as sender and move already true;
        // setting move to false keeps focus on the combo.
        w.combo->SetOnEnterKeyPress([&](QObject *sender, bool &move) {
            QCOMPARE(sender, w.combo);
            QVERIFY(move);
            ++asked;
            move = !veto;
        });
        QVERIFY(w.ShowAndFocusCombo());
        // Shift+Return moves focus backwards to before; plain Return moves it forwards to after.
        QTest::keyClick(w.combo, Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(asked, 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    }

    void sortAll_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expectedItems");
        QTest::addColumn<QStringList>("expectedValues");
        // Sorting compares code points, so uppercase C comes before lowercase a and b, and each
        // value moves with its text: C keeps 3.
        QTest::newRow("capitals first") << QStringList{"b", "a", "C"} << QStringList{"2", "1", "3"}
                                        << QStringList{"C", "a", "b"} << QStringList{"3", "1", "2"};
        // When texts and values differ in length nothing is reordered.
        QTest::newRow("lengths differ") << QStringList{"b", "a", "C"} << QStringList{"2", "1"}
                                        << QStringList{"b", "a", "C"} << QStringList{"2", "1"};
        QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("longer list with duplicates")
            << QStringList{"016. Beta", "002. Alfa", "100. Zeta", "002. Alfa", "010. Gama"}
            << QStringList{"B", "A1", "Z", "A2", "G"}
            << QStringList{"002. Alfa", "002. Alfa", "010. Gama", "016. Beta", "100. Zeta"}
            << QStringList{"A2", "A1", "G", "B", "Z"};
    }
    void sortAll()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, values);
        TListComboBox combo;
        combo.SetItems(items);
        combo.SetItemsValues(values);
        combo.SortAll();
        QFETCH(QStringList, expectedItems);
        QCOMPARE(combo.Items(), expectedItems);
        QFETCH(QStringList, expectedValues);
        if (QByteArray(QTest::currentDataTag()) == "longer list with duplicates") {
            // Equal texts may come in either order; each value must still follow its text.
            const QStringList firstTwo = combo.ItemsValues().mid(0, 2);
            // The two 002. Alfa entries fill slots 0 and 1, so their values are compared as a set;
            // from slot 2 on the values must match in order.
            QCOMPARE(QSet<QString>(firstTwo.cbegin(), firstTwo.cend()), (QSet<QString>{"A1", "A2"}));
            QCOMPARE(combo.ItemsValues().mid(2), expectedValues.mid(2));
        } else {
            QCOMPARE(combo.ItemsValues(), expectedValues);
        }
    }

    void menuWidthSetsListMinimum()
    {
        TListComboBox combo;
        QCOMPARE(combo.MenuWidth(), 0);
        combo.SetMenuWidth(300);
        QCOMPARE(combo.view()->minimumWidth(), 300);
        // A negative width is stored as given, but the list's minimum width falls back to 0.
        combo.SetMenuWidth(-5);
        QCOMPARE(combo.MenuWidth(), -5);
        QCOMPARE(combo.view()->minimumWidth(), 0);
    }
};

QTEST_MAIN(TestListComboBox)
#include "test_listcombobox.moc"
