#include "dataservices/clusterstatus.h"
#include "db/connection.h"
#include "testdb.h"

#include <QTest>

// The nodes a workstation lists, as the Database Sync window reads them, on a single server: the
// server it is on answers as a single server, a listed server that is not there as silent. (The
// cluster test reads three nodes in step.)
class TestClusterStatus : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void aSingleServerAndASilentOneAreTold() {
    const testdb::Params p = testdb::server();
    db::Connection c;
    db::ConnectionSettings s;
    s.host = p.host;
    s.port = p.port;
    s.user = p.user;
    s.password = p.password;
    s.moreServers = {db::ServerAddress{p.host, 1}}; // nobody listens there
    c.setSettings(s);
    c.connect();

    const std::vector<cluster::NodeState> nodes = cluster::nodeStates(c, 2);
    QCOMPARE(nodes.size(), size_t(2));
    QCOMPARE(nodes[0].address, p.host + u':' + QString::number(p.port));
    QVERIFY(nodes[0].inUse && nodes[0].answers && !nodes[0].clustered);
    QCOMPARE(nodes[0].clusterSize, 1);
    QCOMPARE(cluster::describe(nodes[0]), QStringLiteral("Server tunggal"));
    QVERIFY(!nodes[1].inUse && !nodes[1].answers);
    QVERIFY(!nodes[1].error.isEmpty());
    QCOMPARE(cluster::describe(nodes[1]), QStringLiteral("Tidak menjawab"));
    QVERIFY(c.connected()); // asking did not disturb the workstation's own session
  }
};

QTEST_GUILESS_MAIN(TestClusterStatus)
#include "tst_clusterstatus.moc"
