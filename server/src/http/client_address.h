#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

// Who a request comes from, for the limits that count per client. Behind a proxy the TCP peer is
// the proxy, so its X-Forwarded-For is believed, but only when the peer is one of the configured
// proxies; anyone else could write any address there.
class ClientAddress
{
public:
    // Entries are addresses or subnets ("10.0.0.0/8"); nullopt when one is neither.
    static std::optional<ClientAddress> fromTrustedProxies(const QStringList &entries);

    // The right-most address of X-Forwarded-For that is not a trusted proxy itself, when the peer
    // is one; else the peer. A list it cannot read leaves the proxy's own address.
    QHostAddress resolve(const QHostAddress &peer, const QByteArray &forwardedFor) const;
    bool isTrustedProxy(const QHostAddress &address) const;

private:
    QList<QPair<QHostAddress, int>> m_proxies;
};
