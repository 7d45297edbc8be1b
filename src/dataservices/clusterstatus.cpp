/*
 * Builds one state row for each server the connection lists, asking each with a single SHOW GLOBAL
 * STATUS query. The first server is asked through the live connection when it is connected, and
 * each other server through a throwaway connection with a short timeout. The first answer that
 * names incoming addresses supplies further cluster members, which are added as unlisted rows that
 * are never asked. describe turns a row into operator text by checking listing, answer,
 * clustering, component and state, in that order.
 */
#include "dataservices/clusterstatus.h"

#include "db/connection.h"
#include "db/resultset.h"

#include <QHash>
#include <algorithm>

namespace cluster {

namespace {

const QString kStatusSql = QStringLiteral(
    "SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_local_state_comment', 'wsrep_cluster_size', "
    "'wsrep_cluster_status', 'wsrep_incoming_addresses', 'wsrep_ready')");

// The node's answer to kStatusSql, by lower-case name; throws the server's error.
QHash<QString, QString> statusOf(db::Connection &c) {
  // Names are lower-cased so the lookups below match whatever case the server returns; column 0
  // holds the name and column 1 the value. A statement with no row set leaves the hash empty.
  QHash<QString, QString> values;
  const db::StatementResult r = c.execute(kStatusSql);
  if (r.rows)
    for (int i = 0; i < r.rows->rowCount(); ++i)
      values.insert(r.rows->value(r.rows->row(i), 0).toString().toLower(),
                    r.rows->value(r.rows->row(i), 1).toString());
  return values;
}

void fill(NodeState &node, const QHash<QString, QString> &status) {
  node.answers = true;
  // A node counts as clustered only when it reports a local state and a cluster size above 0. Any
  // other answering server becomes a single server of size 1, with empty state and component.
  node.clustered = status.contains(QStringLiteral("wsrep_local_state_comment")) &&
                   status.value(QStringLiteral("wsrep_cluster_size")).toInt() > 0;
  if (!node.clustered) {
    node.clusterSize = 1;
    return;
  }
  node.state = status.value(QStringLiteral("wsrep_local_state_comment"));
  node.component = status.value(QStringLiteral("wsrep_cluster_status"));
  node.clusterSize = status.value(QStringLiteral("wsrep_cluster_size")).toInt();
}

} // namespace

std::vector<NodeState> nodeStates(db::Connection &connection, int timeoutSeconds) {
  const db::ConnectionSettings &settings = connection.settings();
  std::vector<NodeState> nodes;
  QStringList members;
  // Host and port always name the server the connection is on (or tries first).
  std::vector<db::ServerAddress> listed{{settings.host, settings.port}};
  for (const db::ServerAddress &a : settings.moreServers)
    listed.push_back(a);
  for (size_t i = 0; i < listed.size(); ++i) {
    NodeState node;
    // With a socket every row would carry the same address, so the loop below stops after the
    // first server.
    node.address = settings.socket.isEmpty()
                       ? listed[i].host + u':' + QString::number(listed[i].port)
                       : settings.socket;
    QHash<QString, QString> status;
    try {
      // Only the first listed address is asked through the connection, and only while it is
      // connected. inUse is read after the query, so a connection lost during the query reports
      // false.
      if (i == 0 && connection.connected()) {
        db::Connection::HookSuspension quiet(connection);
        status = statusOf(connection);
        node.inUse = connection.connected();
      } else {
        db::Connection other;
        // A copy of the settings aimed at this one address: moreServers is cleared and
        // timeoutSeconds becomes the connect timeout.
        db::ConnectionSettings s = settings;
        s.host = listed[i].host;
        s.port = listed[i].port;
        s.moreServers.clear();
        s.connectTimeoutSeconds = timeoutSeconds;
        other.setSettings(s);
        status = statusOf(other);
      }
      fill(node, status);
      if (members.isEmpty())
        members = status.value(QStringLiteral("wsrep_incoming_addresses"))
                      .split(u',', Qt::SkipEmptyParts);
    } catch (const db::DbError &e) {
      // A DbError leaves answers false and keeps the error text on the row; other exceptions are
      // not caught here.
      node.error = e.text();
    }
    nodes.push_back(node);
    if (!settings.socket.isEmpty())
      break;
  }
  // Members the connection does not list: the cluster knows them, the workstation would not try
  // them.
  for (QString member : members) {
    // Members are matched to rows by exact text after trimming, so a member the cluster spells
    // differently from its host:port row is added again.
    member = member.trimmed();
    const bool known = std::any_of(nodes.begin(), nodes.end(),
                                   [&](const NodeState &n) { return n.address == member; });
    if (known || member.isEmpty())
      continue;
    // These rows were never asked, so answers stays false; describe reports them by listed being
    // false before it checks anything else.
    NodeState node;
    node.address = member;
    node.listed = false;
    node.clustered = true;
    nodes.push_back(node);
  }
  return nodes;
}

QString describe(const NodeState &node) {
  if (!node.listed)
    return QStringLiteral("Anggota cluster, tidak ada di connection.ini");
  if (!node.answers)
    return QStringLiteral("Tidak menjawab");
  if (!node.clustered)
    return QStringLiteral("Server tunggal");
  // Because of this order, a node whose component is not Primary is reported as cut off even when
  // its state reads Synced.
  if (node.component != QLatin1String("Primary"))
    return QStringLiteral("Terpisah dari cluster (%1)").arg(node.state);
  if (node.state == QLatin1String("Synced"))
    return QStringLiteral("Sinkron");
  if (node.state.startsWith(QLatin1String("Join")))
    return QStringLiteral("Sedang bergabung (%1)").arg(node.state);
  if (node.state.startsWith(QLatin1String("Donor")))
    return QStringLiteral("Menyalin data ke node lain (%1)").arg(node.state);
  return node.state;
}

} // namespace cluster
