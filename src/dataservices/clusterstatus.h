// The servers a workstation may use for the shop's database, as its connection lists them (one
// server, or the nodes of a cluster), and the state each one reports now.
#pragma once
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace cluster {

struct NodeState {
  QString address;        // host:port (or the socket)
  bool answers = false;   // a session could be opened and asked
  bool clustered = false; // the server is a cluster node (else a single server)
  QString state; // the node's own state: Synced, Donor/Desynced, Joining, ...; empty when silent
  QString component;   // Primary, or Non-Primary for a node cut off from the majority
  int clusterSize = 0; // nodes in the cluster as this node sees it (1 for a single server)
  bool inUse = false;  // the node this workstation's connection is on
  bool listed = true;  // listed in the connection; false: a member the cluster names besides
  QString error;       // why it did not answer
};

// Asks each listed server of CONNECTION (the one it is on through the connection itself, the
// others through a short session of their own, waiting at most TIMEOUTSECONDS), then adds the
// members the cluster names that the list lacks. Errors are kept in the rows, never raised.
std::vector<NodeState> nodeStates(db::Connection &connection, int timeoutSeconds = 3);

// The state as an operator reads it, in Indonesian.
QString describe(const NodeState &node);

} // namespace cluster
