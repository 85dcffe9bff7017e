/*
 * Turns the configured proxy list into subnets and decides which address a request counts as
 * coming from, following X-Forwarded-For only while each hop is one of those proxies.
 */
#include "http/client_address.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// "::ffff:10.0.0.1" and "10.0.0.1" are one client.
QHostAddress normalized(const QHostAddress &address)
{
    // An IPv4-mapped IPv6 address yields its IPv4 form, so it matches IPv4 subnets and is the same
    // hash key as the plain form.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

} // namespace

std::optional<ClientAddress> ClientAddress::fromTrustedProxies(const QStringList &entries)
{
    ClientAddress result;
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        if (entry.contains(u'/')) {
            const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(entry);
            // One unreadable entry makes the whole list nullopt.
            if (subnet.first.isNull())
                return std::nullopt;
            result.m_proxies.append(subnet);
            continue;
        }
        const QHostAddress address(entry);
        if (address.isNull())
            return std::nullopt;
        const QHostAddress plain = normalized(address);
        // A single address is a subnet of its full width: /32 for IPv4, /128 for IPv6.
        result.m_proxies.append({ plain, plain.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128 });
    }
    return result;
}

bool ClientAddress::isTrustedProxy(const QHostAddress &address) const
{
    const QHostAddress plain = normalized(address);
    return std::any_of(m_proxies.cbegin(), m_proxies.cend(),
        [&](const QPair<QHostAddress, int> &subnet) { return plain.isInSubnet(subnet); });
}

QHostAddress ClientAddress::resolve(const QHostAddress &peer, const QByteArray &forwardedFor) const
{
    QHostAddress client = normalized(peer);
    if (!isTrustedProxy(client))
        return client;
    const QList<QByteArray> hops = forwardedFor.split(',');
    for (auto hop = hops.crbegin(); hop != hops.crend(); ++hop) {
        const QByteArray text = hop->trimmed();
        if (text.isEmpty())
            continue;
        const QHostAddress address(QString::fromLatin1(text));
        // An unreadable hop ends the walk with the last address reached, which was a trusted one.
        if (address.isNull())
            return client;
        client = normalized(address);
        if (!isTrustedProxy(client))
            return client;
    }
    // Every hop was trusted, so the left-most one stands.
    return client;
}
