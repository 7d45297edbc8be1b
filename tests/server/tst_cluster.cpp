// The shop on a three-node cluster: two workstations, each on its own node, sell the same few
// items at the same moments while the node of one of them is killed and brought back. Afterwards
// every node holds the same books: no item oversold, stock equal to its movements, every journal
// balanced, every ticket number once, and every sale a workstation saw posted.
//
// Slow (it starts its own cluster): runs only with TOKORIA_CLUSTER_TEST=1, for example
//   TOKORIA_CLUSTER_TEST=1 scripts/test -R server.cluster
// TOKORIA_CLUSTER_PORT chooses the first node's port (default 3330; the nodes use it and the
// ports 100, 200 and 300 above it).
#include "buku.h"
#include "dataservices/clusterstatus.h"
#include "db/connection.h"
#include "db/resultset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

const int kNodes = 3;

QString clusterDir() {
  return QStringLiteral(TOKORIA_SOURCE_DIR "/.run/clustertest");
}
int firstPort() {
  return qEnvironmentVariableIntValue("TOKORIA_CLUSTER_PORT") ?: 3330;
}
int nodePort(int node) {
  return firstPort() + node - 1;
}
QString nodeSocket(int node) {
  return clusterDir() + QStringLiteral("/node%1/mysqld.sock").arg(node);
}

// scripts/db cluster ARGS on the test's own cluster; its output when it failed.
QString clusterCommand(const QStringList &args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TOKORIA_CLUSTER_DIR"), clusterDir());
  env.insert(QStringLiteral("TOKORIA_CLUSTER_PORT"), QString::number(firstPort()));
  env.insert(QStringLiteral("TOKORIA_DB_NAME"), QStringLiteral("tokoria"));
  env.insert(QStringLiteral("TOKORIA_SETUP_DONE"), QStringLiteral("1"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(TOKORIA_SOURCE_DIR "/scripts/db"),
          QStringList{QStringLiteral("cluster")} + args);
  if (!p.waitForFinished(300000) || p.exitCode() != 0)
    return QString::fromUtf8(p.readAll()) +
           QStringLiteral("\n(scripts/db cluster %1 failed)").arg(args.join(u' '));
  return QString();
}

testdb::Params onNode(int node) {
  testdb::Params p = testdb::server(); // the accounts of this installation
  p.socket = nodeSocket(node);
  p.port = 0;
  p.database = QStringLiteral("tokoria");
  return p;
}

// A workstation of the program: the client's own connection, on NODE first with the other nodes
// behind it, answering the reconnect question with yes.
void setUpWorkstation(db::Connection &c, int node) {
  const testdb::Params p = onNode(node);
  db::ConnectionSettings s;
  s.host = QStringLiteral("127.0.0.1");
  s.port = nodePort(node);
  for (int other = 1; other <= kNodes; ++other)
    if (other != node)
      s.moreServers.append(db::ServerAddress{QStringLiteral("127.0.0.1"), nodePort(other)});
  s.database = p.database;
  s.user = p.user;
  s.password = p.password;
  s.connectTimeoutSeconds = 5;
  c.setSettings(s);
  c.setRetryPolicy(200, 150);
  c.setErrorHook([](const db::DbError &e) {
    return e.isConnectionLost() ? db::Connection::ErrorAction::Retry
                                : db::Connection::ErrorAction::Raise;
  });
}

} // namespace

class TestCluster : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void salesOnTwoNodesSurviveANodeKilled();
};

void TestCluster::initTestCase() {
  if (qEnvironmentVariableIntValue("TOKORIA_CLUSTER_TEST") != 1)
    QSKIP("starts a cluster of its own: run with TOKORIA_CLUSTER_TEST=1");
  // A cluster from scratch each run, so the demo shop it loads is today's.
  clusterCommand({QStringLiteral("stop"), QString::number(kNodes)});
  QDir(clusterDir()).removeRecursively();
  const QString failed = clusterCommand({QStringLiteral("start"), QString::number(kNodes)});
  QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestCluster::cleanupTestCase() {
  if (qEnvironmentVariableIntValue("TOKORIA_CLUSTER_TEST") == 1 &&
      !qEnvironmentVariableIsSet("TOKORIA_KEEP_TEST_DB"))
    clusterCommand({QStringLiteral("stop"), QString::number(kNodes)});
}

void TestCluster::salesOnTwoNodesSurviveANodeKilled() {
  SqlSession admin(onNode(1), SqlSession::Admin);
  // Six items with 60 more of each at location 1, bought through node 1.
  const QString items =
      admin.scalar(QStringLiteral("select group_concat(id order by id) from (select id from brg "
                                  "order by id limit 6) x"));
  QCOMPARE(items.split(u',').size(), 6);
  Workstation buyer(admin, QStringLiteral("K01"));
  const QString pb = buyer.open(QStringLiteral("PB"));
  buyer.header(pb, QStringLiteral("idkontak = (select min(id) from ktk where s = 1), idlokasi = 1, "
                                  "tanggal = now(), tempo = now() + interval 30 day"));
  for (const QString &item : items.split(u','))
    buyer.line(pb, item.toInt(), 60, 1000);
  const SqlResult bought = buyer.post(pb);
  QVERIFY2(bought.ok, qPrintable(bought.error));
  buyer.close(pb);
  const QString sold =
      QStringLiteral("select ifnull(sum(-m.mutasi), 0) from trdmutasi m inner join tr t "
                     "on t.id = m.idtr where t.kdtrans = 'PJ' and t.notrans like 'PJ%' "
                     "and m.idlokasi = 1 and m.idbarang in (%1)")
          .arg(items);
  const double soldBefore = admin.scalar(sold).toDouble();
  const double stockBefore =
      admin
          .scalar(QStringLiteral("select sum(stok) from stok where idlokasi = 1 "
                                 "and idbarang in (%1)")
                      .arg(items))
          .toDouble();

  // Two workstations on nodes 1 and 2 sell 1-4 of two or three of the items, 45 sales each: more
  // than the stock, so the last units are fought over. Node 2 is killed after 15 sales.
  const int salesEach = 45;
  std::mutex lock;
  QStringList posted, problems;
  std::atomic<int> refused{0}, done{0}, ready{0};
  QString endedOn[2]; // the node each workstation was on at the end
  std::vector<std::thread> workstations;
  const QStringList itemList = items.split(u',');
  for (int k = 0; k < 2; ++k)
    workstations.emplace_back([&, k] {
      db::Connection c;
      setUpWorkstation(c, k + 1);
      std::minstd_rand random(unsigned(k + 7));
      const QString pc = QStringLiteral("C%1").arg(k + 1);
      ++ready;
      while (ready.load() < 2)
        std::this_thread::yield();
      for (int n = 0; n < salesEach; ++n, ++done) {
        QString number;
        try {
          number =
              c.scalar(QStringLiteral("CALL calltrans(NULL, '%1', 'PJ', 'UJI', @hasil)").arg(pc))
                  .toString();
          const QString id =
              c.scalar(QStringLiteral("select id from temptrans where notrans = '%1'").arg(number))
                  .toString();
          c.execute(
              QStringLiteral("update temptrans set idkontak = (select min(id) from ktk where c = 1 "
                             "and id > 1), "
                             "idpegawai = (select min(id) from ktk where p = 1), idlokasi = 1, "
                             "tanggal = now(), "
                             "jharga = 'JUAL1', tempo = now() + interval 30 day where id = %1")
                  .arg(id));
          QStringList chosen = itemList;
          std::shuffle(chosen.begin(), chosen.end(), random);
          const int lines = 2 + int(random() % 2);
          for (int l = 0; l < lines; ++l)
            c.execute(
                QStringLiteral(
                    "insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, qty, harga, "
                    "diskon2, idsatuan, idlokasi, tipe) select %1, concat(%1, '.', id), id, kode, "
                    "%2, 1, %2, "
                    "1500, '', defsatuan, 1, 'DETAIL' from brg where id = %3")
                    .arg(id)
                    .arg(1 + int(random() % 4))
                    .arg(chosen.at(l)));
          c.execute(QStringLiteral("call posttrans('%1')").arg(number));
          {
            std::lock_guard<std::mutex> g(lock);
            posted << number;
          }
          c.execute(QStringLiteral("delete from temptrans where id = %1").arg(id));
        } catch (const db::DbError &e) {
          // The stock ran out (at a line or at posting): the sale is dropped, as a cashier would.
          if (e.text().startsWith(QStringLiteral("CEKSTOK"))) {
            ++refused;
            try {
              c.execute(QStringLiteral("delete from temptrans where notrans = '%1'").arg(number));
              continue;
            } catch (const db::DbError &) {
              // told below
            }
          }
          std::lock_guard<std::mutex> g(lock);
          problems << QStringLiteral("%1 %2: %3 %4").arg(pc, number).arg(e.code()).arg(e.text());
        }
      }
      endedOn[k] = c.serverName();
    });

  // Node 2 dies in the middle of the day's sales, and comes back while they go on.
  while (done.load() < 30)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  QFile pidFile(clusterDir() + QStringLiteral("/node2/mysqld.pid"));
  QVERIFY(pidFile.open(QIODevice::ReadOnly));
  const int pid = pidFile.readAll().trimmed().toInt();
  QVERIFY(pid > 0);
  QCOMPARE(::kill(pid, SIGKILL), 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const QString restarted = clusterCommand({QStringLiteral("start"), QString::number(kNodes)});
  for (std::thread &t : workstations)
    t.join();
  QVERIFY2(restarted.isEmpty(), qPrintable(restarted));
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
  qInfo("%lld sales posted, %d refused for stock", qlonglong(posted.size()), refused.load());
  QVERIFY(refused.load() > 0); // the stock did run out: the last units were contested
  QVERIFY(posted.size() > 20);
  // The workstation of node 2 went on on another node.
  QCOMPARE(endedOn[0], QStringLiteral("127.0.0.1:%1").arg(nodePort(1)));
  QVERIFY(endedOn[1] != QStringLiteral("127.0.0.1:%1").arg(nodePort(2)));

  // Every node, once the restarted one has caught up, holds the same books.
  QString firstDigest;
  for (int node = 1; node <= kNodes; ++node) {
    SqlSession s(onNode(node), SqlSession::Admin);
    const auto status = [&s](const char *name) {
      return s.scalar(QStringLiteral("select variable_value from information_schema.global_status "
                                     "where variable_name = '%1'")
                          .arg(QLatin1String(name)));
    };
    QCOMPARE(status("WSREP_LOCAL_STATE_COMMENT"), QStringLiteral("Synced"));
    QCOMPARE(status("WSREP_CLUSTER_SIZE"), QStringLiteral("3"));
    qInfo("node %d: %s writes lost certification, %s local transactions aborted by others'", node,
          qPrintable(status("WSREP_LOCAL_CERT_FAILURES")),
          qPrintable(status("WSREP_LOCAL_BF_ABORTS")));
    const QStringList v = bookViolations(s);
    QVERIFY2(v.isEmpty(), qPrintable(QStringLiteral("node %1:\n").arg(node) + v.join(u'\n')));
    QCOMPARE(s.scalar(QStringLiteral("select count(*) - count(distinct notrans) from tr")),
             QStringLiteral("0"));
    const QSet<QString> there = [&] {
      QSet<QString> numbers;
      for (const QStringList &row :
           s.must(QStringLiteral("select notrans from tr where kdtrans = 'PJ'")).rows)
        numbers.insert(row.at(0));
      return numbers;
    }();
    for (const QString &number : posted)
      QVERIFY2(there.contains(number),
               qPrintable(QStringLiteral("node %1 lacks %2").arg(node).arg(number)));
    // What was sold is what was there: the stock at location 1 went down by the sales and no
    // further.
    const double soldNow = s.scalar(sold).toDouble();
    const double stockNow =
        s.scalar(QStringLiteral("select sum(stok) from stok where idlokasi = 1 and "
                                "idbarang in (%1)")
                     .arg(items))
            .toDouble();
    QCOMPARE(stockNow, stockBefore - (soldNow - soldBefore));
    const QString digest = s.scalar(QStringLiteral(
        "select concat((select count(*) from tr), '/', (select sum(debit) from j), '/', "
        "(select sum(stok) from stok), '/', (select count(*) from trdmutasi), '/', (select "
        "sum(qty) from brgnilai))"));
    if (node == 1)
      firstDigest = digest;
    QCOMPARE(digest, firstDigest);
  }

  // What the Database Sync window shows a workstation on node 3: three nodes in step, its own
  // first.
  db::Connection c;
  setUpWorkstation(c, 3);
  c.connect();
  const std::vector<cluster::NodeState> nodes = cluster::nodeStates(c);
  QCOMPARE(nodes.size(), size_t(kNodes));
  QVERIFY(nodes[0].inUse);
  QCOMPARE(nodes[0].address, QStringLiteral("127.0.0.1:%1").arg(nodePort(3)));
  for (const cluster::NodeState &n : nodes) {
    QVERIFY2(n.answers && n.clustered && n.listed, qPrintable(n.address + u' ' + n.error));
    QCOMPARE(n.clusterSize, kNodes);
    QCOMPARE(cluster::describe(n), QStringLiteral("Sinkron"));
  }
}

QTEST_GUILESS_MAIN(TestCluster)
#include "tst_cluster.moc"
