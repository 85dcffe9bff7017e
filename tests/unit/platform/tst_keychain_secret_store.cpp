/*
 * Checks a store of named secrets kept under one service name. An entry written by one store
 * instance is read by a later one, and a removal reaches later instances too. Without a keychain
 * the store keeps entries in memory for its own lifetime only and signals that loss once. This
 * test expects a working keychain; the other test expects none. Each call returns a task that
 * waitForTask runs to completion before the next step.
 */
#include "platform/supabase/keychain_secret_store.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

// Run twice: on a private session bus with an unlocked keyring, and with no bus at all.
class TestKeychainSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecretOutlivesTheStoreThatWroteIt();
    void withoutAKeychainSecretsLastForTheRunOnly();

private:
    // A random suffix is made for each run, so entries left by an earlier run or by another test
    // process are not read back here.
    const QString m_service = u"tavrel-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

void TestKeychainSecretStore::aSecretOutlivesTheStoreThatWroteIt()
{
    {
        // Scoped so the writer is destroyed before the reader exists; the read below can then
        // succeed only through the keychain, not through the writer's memory.
        KeychainSecretStore writer(m_service);
        waitForTask(writer.write(u"sb-127-auth-token"_s, R"({"access_token":"a1"})"_ba));
        QVERIFY(writer.isAvailable());
    }
    KeychainSecretStore reader(m_service);
    QCOMPARE(waitForTask(reader.read(u"sb-127-auth-token"_s)), std::optional(R"({"access_token":"a1"})"_ba));
    QCOMPARE(waitForTask(reader.read(u"never-written"_s)), std::nullopt);

    waitForTask(reader.remove(u"sb-127-auth-token"_s));

    // A brand-new instance confirms that the removal reached the keychain itself.
    QCOMPARE(waitForTask(KeychainSecretStore(m_service).read(u"sb-127-auth-token"_s)), std::nullopt);
    QVERIFY(reader.isAvailable());
}

void TestKeychainSecretStore::withoutAKeychainSecretsLastForTheRunOnly()
{
    KeychainSecretStore store(m_service);
    // The spy is attached before the first write, so the count checked below covers both writes:
    // two writes with no keychain must signal only once.
    QSignalSpy unavailable(&store, &KeychainSecretStore::becameUnavailable);

    waitForTask(store.write(u"sb-127-auth-token"_s, "kept"_ba));
    waitForTask(store.write(u"sb-127-auth-token-code-verifier"_s, "v"_ba));

    QVERIFY(!store.isAvailable());
    QCOMPARE(unavailable.count(), 1);
    QCOMPARE(waitForTask(store.read(u"sb-127-auth-token"_s)), std::optional("kept"_ba));
    waitForTask(store.remove(u"sb-127-auth-token"_s));
    QCOMPARE(waitForTask(store.read(u"sb-127-auth-token"_s)), std::nullopt);
    // A second instance with the same service sees nothing, because the in-memory fallback belongs
    // to each instance alone.
    QCOMPARE(
        waitForTask(KeychainSecretStore(m_service).read(u"sb-127-auth-token-code-verifier"_s)), std::nullopt);
}

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychain_secret_store.moc"
