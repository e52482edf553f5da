#pragma once

#include "connections/NVRDBConnection.h"

#include <memory>
#include <vector>

// The company connections, owning its items.
class TNVRConnectionsList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TNVRDBConnection *Items(int index) const { return FItems[static_cast<size_t>(index)].get(); }
    void SetItem(int index, std::unique_ptr<TNVRDBConnection> item);
    TNVRDBConnection *Add(int numero, const QString &empresa);
    void Clear() { FItems.clear(); }
    // By number, then by name in character-code order (upper case before lower case).
    void Sort();

private:
    std::vector<std::unique_ptr<TNVRDBConnection>> FItems;
};
