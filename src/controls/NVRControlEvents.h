#pragma once

#include <QString>
#include <functional>

class QObject;

// Events of the input controls. The Boolean and the string travel by reference so that a
// form can veto the focus move or rewrite the text about to be pasted.
using TOnEnterKeyPress = std::function<void(QObject *sender, bool &moveToNextControl)>;
using TStringEvent = std::function<void(QObject *sender, QString &s)>;
using TNotifyEvent = std::function<void(QObject *sender)>;
