/*
 * Keeps the company connections in owning pointers, so a pointer returned by Add or Items stays
 * valid while the vector grows, until Clear or SetItem replaces that item.
 */
#include "connections/NVRConnectionsList.h"

#include <algorithm>

void TNVRConnectionsList::SetItem(int index, std::unique_ptr<TNVRDBConnection> item)
{
    FItems[static_cast<size_t>(index)] = std::move(item);
}

TNVRDBConnection *TNVRConnectionsList::Add(int numero, const QString &empresa)
{
    auto item = std::make_unique<TNVRDBConnection>();
    item->Numero = numero;
    item->Empresa = empresa;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TNVRConnectionsList::Sort()
{
    // Stable sort, so equal number-and-name pairs keep insertion order; e.g. (2,"b"), (1,"a"),
    // (1,"Z") sorts to (1,"Z"), (1,"a"), (2,"b").
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto &a, const auto &b) {
        if (a->Numero != b->Numero)
            return a->Numero < b->Numero;
        return a->Empresa.compare(b->Empresa, Qt::CaseSensitive) < 0;
    });
}
