#pragma once

#include <QStringList>
#include <QUrl>

// Whether the operator's allow-list lets redirect_to lead to an address. An entry admits addresses
// with its scheme, host and port, on its path or below it (whole segments only); an entry that is
// blank or no absolute URL admits nothing. Addresses with a user name are never admitted.
bool redirectAllowListAdmits(const QStringList &allowList, const QUrl &target);
