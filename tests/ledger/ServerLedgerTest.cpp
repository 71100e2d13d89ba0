// The lab's ledger on a real PostgreSQL server started for these tests.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include <QTest>

#include "app/LedgerHookup.h"
#include "data/InventoryFile.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerSettings.h"
#include "ledger/LedgerSync.h"
#include "ledger/PgCluster.h"
#include "ledger/PgLedgerSchema.h"
#include "ledger/PgLedgerStore.h"
#include "ledger/ServerSync.h"
#include "ledger/SqliteLedgerStore.h"
#include "support/TestSupport.h"

namespace {

class ServerLedger : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cluster = new PgCluster;
        if (cluster->Problem().isEmpty()) {
            // The stations' logins, members of the role init-server makes.
            cluster->Admin("postgres", "CREATE ROLE vyn8_station NOLOGIN");
            for (const char* station : {"station_a", "station_b", "station_c"}) {
                cluster->Admin("postgres",
                               QString("CREATE ROLE %1 LOGIN IN ROLE vyn8_station").arg(station));
            }
        }
    }
    static void TearDownTestSuite() {
        delete cluster;
        cluster = nullptr;
    }
    void SetUp() override {
        if (cluster->Missing()) {
            GTEST_SKIP() << cluster->Problem().toStdString();
        }
        ASSERT_TRUE(cluster->Problem().isEmpty()) << cluster->Problem().toStdString();
        static std::atomic<int> counter{0};
        database = QString("lab_%1").arg(++counter);
        ASSERT_EQ(cluster->Admin("postgres", "CREATE DATABASE " + database), "");
    }
    // vyn8-ledger --server CONNINFO args...; its exit code, output in `out`.
    int Tool(const QString& conninfo, const QStringList& args, QString* out = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString(VYN8_BINARY_DIR) + "/tools/ledger/vyn8-ledger",
                QStringList{"--data-dir", local.path(), "--server", conninfo} + args);
        p.waitForFinished(30000);
        if (out) {
            *out = QString::fromLocal8Bit(p.readAll());
        }
        return p.exitCode();
    }
    std::unique_ptr<PgLedgerStore> Station(const QString& user) {
        LedgerProblem problem;
        auto store = PgLedgerStore::Open(cluster->Conninfo(database, user), &problem);
        EXPECT_TRUE(store) << problem.Message().toStdString();
        return store;
    }
    // A station's own ledger holding `count` transactions of IDs S0..S4.
    std::unique_ptr<SqliteLedgerStore> Local(const QString& station, int count,
                                             const QString& file = QString()) {
        LedgerProblem problem;
        auto store = SqliteLedgerStore::Open(
            local.filePath((file.isEmpty() ? station : file) + ".sqlite"), &problem);
        std::vector<LedgerEntry> entries(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            LedgerEntry& e = entries[static_cast<size_t>(i)];
            e.station = station;
            e.time = QString("2026-12-08T08:%1:00.000Z").arg(i % 60, 2, 10, QChar('0'));
            e.operatorName = "ana";
            e.sampleId = QString("%1%2").arg(file.isEmpty() ? "S" : file).arg(i % 5);
            e.before = QString::number(i);
            e.after = QString::number(i + 1);
        }
        EXPECT_FALSE(store->Append(entries).IsProblem());
        return store;
    }
    // Each station's sequence numbers on the server, in the order received.
    QString Received(PgLedgerStore& server) {
        QStringList out;
        server.ForEach([&](const LedgerEntry& e) {
            out << QString("%1#%2").arg(e.station).arg(e.sequence);
            return true;
        });
        return out.join(' ');
    }

    static PgCluster* cluster;
    QString database;
    QTemporaryDir local;
};
PgCluster* ServerLedger::cluster = nullptr;

TEST_F(ServerLedger, InitServerMakesALedgerStationsMayOnlyAddTo) {
    LedgerProblem problem;
    EXPECT_FALSE(PgLedgerStore::Open(cluster->Conninfo(database, "station_a"), &problem));
    EXPECT_TRUE(problem.Message().contains("vyn8-ledger init-server"))
        << problem.Message().toStdString();

    QString out;
    ASSERT_EQ(Tool(cluster->Conninfo(database), {"init-server"}, &out), 0) << out.toStdString();
    auto station = Station("station_a");
    ASSERT_TRUE(station);
    std::vector<LedgerEntry> one(1);
    one[0].station = "lab-a";
    one[0].sampleId = "S1";
    one[0].after = "40";
    ASSERT_FALSE(station->Append(one).IsProblem());
    EXPECT_EQ(one[0].sequence, 1);

    for (const QString user : {"station_a", "admin"}) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "raw-" + user);
        db.setConnectOptions(cluster->Conninfo(database, user));
        ASSERT_TRUE(db.open());
        for (const char* sql :
             {"UPDATE inventory_transaction SET after = '99'", "DELETE FROM inventory_transaction",
              "TRUNCATE inventory_transaction", "UPDATE saved_record SET file = 'x'"}) {
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(sql)) << user.toStdString() << ": " << sql;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("raw-station_a");
    QSqlDatabase::removeDatabase("raw-admin");
    EXPECT_EQ(station->Balance("S1", &problem), std::optional<QString>("40"));
}

// Three stations send what they counted of overlapping IDs, one of them in
// parts and once again after an answer that never came: every transaction
// is there once, each station's in its order, and each ID's balance is the
// one received last.
TEST_F(ServerLedger, StationsSendEachTransactionOnceAndInOrder) {
    ASSERT_EQ(Tool(cluster->Conninfo(database), {"init-server"}), 0);
    auto a = Local("lab-a", 1203);  // more than one batch
    auto b = Local("lab-b", 4);
    auto c = Local("lab-c", 2);
    auto server = Station("station_b");
    ASSERT_TRUE(server);

    LedgerProblem problem;
    int added = 0;
    // An earlier sending whose answer was lost: the server kept the first 3.
    ASSERT_FALSE(server->Receive(a->After("lab-a", 0, 3, &problem), &added).IsProblem());
    ASSERT_EQ(added, 3);
    ASSERT_FALSE(server->Receive(a->After("lab-a", 0, 5, &problem), &added).IsProblem());
    EXPECT_EQ(added, 2) << "the three it had are kept once";

    const SyncReport fromB = SendWaiting(*b, *server, "lab-b");
    const SyncReport fromA = SendWaiting(*a, *server, "lab-a");
    const SyncReport fromC = SendWaiting(*c, *server, "lab-c");
    EXPECT_EQ(fromA.sent, 1198);
    EXPECT_EQ(fromB.sent + fromC.sent, 6);
    EXPECT_EQ(fromA.waiting + fromB.waiting + fromC.waiting, 0);
    EXPECT_EQ(SendWaiting(*a, *server, "lab-a").sent, 0);

    EXPECT_EQ(server->Count(&problem), 1209);
    EXPECT_TRUE(server->SequenceGaps(&problem).isEmpty());
    EXPECT_TRUE(Received(*server).startsWith(
        "lab-a#1 lab-a#2 lab-a#3 lab-a#4 lab-a#5 lab-b#1 lab-b#2 lab-b#3 lab-b#4 lab-a#6"));
    // Sent last: lab-c's S0 and S1; lab-a's last for S2..S4.
    const InventoryMap balances = server->Balances(&problem);
    QStringList shown;
    for (const auto& [id, value] : balances) {
        shown << id + "=" + value;
    }
    EXPECT_EQ(shown.join(' '), "S0=1 S1=2 S2=1203 S3=1199 S4=1200");

    // A second station that took lab-b's name: refused, nothing of it kept.
    auto twin = Local("lab-b", 6, "twin");
    const SyncReport clash = SendWaiting(*twin, *server, "lab-b");
    EXPECT_TRUE(clash.problem.Message().contains("two stations send under the name lab-b"))
        << clash.problem.Message().toStdString();
    EXPECT_EQ(server->Count(&problem), 1209);
}

// The server goes away in the middle of a day: what the station keeps waits
// in its own ledger and arrives once, in order, when the server is back.
TEST_F(ServerLedger, AServerAwayLeavesTransactionsWaitingUntilItIsBack) {
    ASSERT_EQ(Tool(cluster->Conninfo(database), {"init-server"}), 0);
    auto a = Local("lab-a", 7);
    {
        auto server = Station("station_a");
        ASSERT_TRUE(server);
        LedgerProblem problem;
        std::vector<LedgerEntry> first = a->After("lab-a", 0, 2, &problem);
        int added = 0;
        ASSERT_FALSE(server->Receive(first, &added).IsProblem());
        ASSERT_TRUE(cluster->Stop());
        const SyncReport away = SendWaiting(*a, *server, "lab-a");
        EXPECT_EQ(away.problem.kind, LedgerProblem::Kind::CannotOpen)
            << away.problem.Message().toStdString();
        EXPECT_EQ(away.sent, 0);
    }
    LedgerProblem problem;
    EXPECT_FALSE(PgLedgerStore::Open(cluster->Conninfo(database, "station_a"), &problem));
    EXPECT_EQ(problem.kind, LedgerProblem::Kind::CannotOpen);
    ASSERT_TRUE(cluster->Start()) << cluster->Problem().toStdString();
    QString out;
    EXPECT_EQ(Tool(cluster->Conninfo(database, "station_a"), {"stations"}, &out), 0);
    EXPECT_TRUE(out.startsWith("lab-a\tsequence 2\t")) << out.toStdString();
    auto server = Station("station_a");
    ASSERT_TRUE(server);
    EXPECT_EQ(SendWaiting(*a, *server, "lab-a").sent, 5);
    EXPECT_EQ(Received(*server), "lab-a#1 lab-a#2 lab-a#3 lab-a#4 lab-a#5 lab-a#6 lab-a#7");
}

// The console's sending on its own thread: the server stops in the middle
// of a day and starts again after three more samples; each transaction
// arrives once and in order, and the state says what waits meanwhile.
TEST_F(ServerLedger, ConsoleSendsOnItsOwnThreadAndWaitsOutAnAbsentServer) {
    ASSERT_EQ(Tool(cluster->Conninfo(database), {"init-server"}), 0);
    Ledger ledger(local.path(), {"lab-a", "ana", "r1"});
    ledger.Start(InventoryMap());
    const auto count = [&](int i) {
        const QString n = QString::number(i);
        ledger.Record({{i}, {{"S" + n, InventoryChangeKind::CountResult, "", n, i}}});
    };
    count(1);
    count(2);
    ServerSync sync(ledger.Location(), cluster->Conninfo(database, "station_a"), "lab-a", 100);
    ServerSyncState state;
    QObject::connect(&sync, &ServerSync::stateChanged,
                     [&](const ServerSyncState& s) { state = s; });
    const auto until = [&](bool reachable, qint64 waiting) {
        return QTest::qWaitFor(
            [&] { return state.known && state.reachable == reachable && state.waiting == waiting; },
            15000);
    };
    ASSERT_TRUE(until(true, 0)) << state.problem.Message().toStdString();

    ASSERT_TRUE(cluster->Stop());
    count(3);
    count(4);
    count(5);
    sync.SendSoon();
    ASSERT_TRUE(until(false, 3)) << state.waiting;
    ASSERT_TRUE(cluster->Start()) << cluster->Problem().toStdString();
    ASSERT_TRUE(until(true, 0)) << state.problem.Message().toStdString();
    auto server = Station("station_a");
    ASSERT_TRUE(server);
    EXPECT_EQ(Received(*server), "lab-a#1 lab-a#2 lab-a#3 lab-a#4 lab-a#5");
}

// Two stations send side by side while a third reads what arrives, as the
// stations' sending threads do: every transaction is read once, none skipped
// by a later one that became visible first.
TEST_F(ServerLedger, AReaderBesideTwoSendersMissesNothing) {
    ASSERT_EQ(Tool(cluster->Conninfo(database), {"init-server"}), 0);
    constexpr int kEach = 150;
    std::atomic<int> running{2};
    const auto send = [&](const QString& station) {
        LedgerProblem problem;
        auto server = PgLedgerStore::Open(cluster->Conninfo(database, "station_a"), &problem);
        for (int i = 1; server && i <= kEach; ++i) {
            LedgerEntry e;
            e.station = station;
            e.sequence = i;
            e.time = "2026-12-08T08:00:00.000Z";
            e.sampleId = QString("S%1").arg(i % 7);
            e.after = QString::number(i);
            int added = 0;
            server->Receive({e}, &added);
        }
        --running;
    };
    std::thread a(send, "lab-a");
    std::thread b(send, "lab-b");
    auto reader = Station("station_c");
    ASSERT_TRUE(reader);
    std::set<qint64> read;
    qint64 last = 0;
    bool done = false;
    while (!done) {
        done = running == 0;  // one more reading after both have ended
        LedgerProblem problem;
        for (const LedgerEntry& e : reader->Since(last, 1000, &problem)) {
            EXPECT_TRUE(read.insert(e.id).second) << e.id;
            last = e.id;
        }
    }
    a.join();
    b.join();
    EXPECT_EQ(read.size(), 2u * kEach);
}

// The window cannot keep what the server sent: it does not hold the
// inventory yet (a start-up message is open), then another program holds the
// station's ledger. None of it is lost: it is read again and kept once.
TEST_F(ServerLedger, WhatTheWindowCannotKeepYetIsReadAgain) {
    ASSERT_EQ(Tool(cluster->Conninfo(database), {"init-server"}), 0);
    StoreServer(cluster->Conninfo(database, "station_b"));
    RecordingPrompter prompter;
    const QString path = local.filePath(kLedgerFileName);
    Ledger ledger([path](LedgerProblem* p) { return SqliteLedgerStore::Open(path, p, 100); },
                  {"lab-b", "bo", "r1"});
    QStatusBar bar;
    LedgerHookup hookup(ledger, &bar);
    InventoryMap seen;
    QObject::connect(&hookup, &LedgerHookup::labBalancesChanged, [&](const InventoryMap& m) {
        for (const auto& [id, value] : m) {
            seen.Set(id, value);
        }
    });
    hookup.Start(local.filePath(kInventoryFileName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hookup.ServerState().reachable; }, 15000));
    auto a = Local("lab-a", 3);
    auto server = Station("station_a");
    ASSERT_TRUE(server);
    ASSERT_EQ(SendWaiting(*a, *server, "lab-a").sent, 3);
    const auto attemptsPass = [] { QTest::qWait(2 * ServerSync::kIntervalMs + 500); };
    attemptsPass();
    LedgerProblem problem;
    EXPECT_EQ(ledger.Store()->Count(&problem), 0) << "nothing kept before the window is ready";

    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
    other.setDatabaseName(path);
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(QSqlQuery(other).exec("BEGIN IMMEDIATE"));
    hookup.WindowTakesBalances();
    attemptsPass();
    EXPECT_EQ(seen.GetCount(), 0) << "nothing kept while the ledger is held";
    QSqlQuery(other).exec("COMMIT");
    other.close();

    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.GetCount() == 3; }, 15000));
    QString value;
    EXPECT_TRUE(seen.Lookup("S2", &value) && value == "3");
    EXPECT_EQ(ledger.Store()->Count(&problem), 3);
}

struct BadServer {
    const char* name;
    QString (*conninfo)(const PgCluster& cluster, const QString& database, int hangingPort);
    LedgerProblem::Kind kind;
    const char* says;
};

const BadServer kBadServers[] = {
    {"wrong connection string",
     [](const PgCluster&, const QString&, int) { return QString("hots=lab-db dbname=vyn8"); },
     LedgerProblem::Kind::CannotOpen, "hots"},
    {"login refused",
     [](const PgCluster& c, const QString& db, int) {
         return QString("host=127.0.0.1 port=%1 dbname=%2 user=station_a").arg(c.Port()).arg(db);
     },
     LedgerProblem::Kind::CannotOpen, "password"},
    {"newer schema",
     [](const PgCluster& c, const QString& db, int) {
         c.Admin(db,
                 "CREATE TABLE ledger_schema (version integer); "
                 "INSERT INTO ledger_schema VALUES (99)");
         return c.Conninfo(db);
     },
     LedgerProblem::Kind::NewerSchema, "schema version 99"},
    {"port that never answers",
     [](const PgCluster&, const QString&, int port) {
         return QString("host=127.0.0.1 port=%1 dbname=x connect_timeout=2").arg(port);
     },
     LedgerProblem::Kind::CannotOpen, "timeout"},
};

class BadServers : public ServerLedger, public ::testing::WithParamInterface<BadServer> {};

TEST_P(BadServers, GiveOneClearMessageNamingTheServer) {
    ListeningSocket hanging;
    const QString conninfo = GetParam().conninfo(*cluster, database, hanging.Port());
    LedgerProblem problem;
    EXPECT_FALSE(PgLedgerStore::Open(conninfo, &problem));
    EXPECT_EQ(problem.kind, GetParam().kind) << problem.Message().toStdString();
    EXPECT_TRUE(problem.Message().contains(GetParam().says, Qt::CaseInsensitive))
        << problem.Message().toStdString();
    EXPECT_TRUE(problem.Message().startsWith("The inventory ledger " + ServerLocation(conninfo)))
        << problem.Message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Each, BadServers, ::testing::ValuesIn(kBadServers), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST(ServerText, NoPasswordIsShownOrKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"host=lab-db dbname=vyn8 password=s3cret user=ana", "host=lab-db dbname=vyn8 user=ana"},
        {"password = 'a b\\' c' service=vyn8", "service=vyn8"},
        {"postgresql://ana:s3cret@lab-db/vyn8", "postgresql://ana@lab-db/vyn8"},
        {"service=vyn8", "service=vyn8"},
    };
    for (const auto& [given, shown] : cases) {
        EXPECT_EQ(ServerLocation(given), shown) << given;
        EXPECT_EQ(ServerTextProblem(given).isEmpty(), QString(given) == shown) << given;
    }
    EXPECT_EQ(ServerSync::ShortName("host=lab-db dbname=vyn8"), "lab-db");
    EXPECT_EQ(ServerSync::ShortName("service=vyn8"), "vyn8");
    EXPECT_EQ(ServerSync::ShortName("postgresql://ana@lab-db:5432/vyn8"), "lab-db");
}

}  // namespace
