#pragma once
// The section tree of a project window: the project at the root, one node per
// section number and language (its version chain), and under each the stored
// versions, newest first. Without the root item the chains are the top rows.
// Filled by the list model's refresh.
#include "store/project/Codenum.h"

#include <QAbstractItemModel>

#include <string>
#include <unordered_map>
#include <vector>

namespace tamrin {

class SectionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The same numbers as the list's roles, so one delegate draws both.
    enum Role { IconRole = Qt::UserRole + 1, CodenumRole = Qt::UserRole + 5 };

    struct Node {
        std::string text; // ANSI
        std::string sortKey;
        int icon = 0;
        codenum code = kNoSection;
        int parent = -1;
        std::vector<int> children;
    };

    using QAbstractItemModel::QAbstractItemModel;

    // Rebuilds the tree in one reset: the root, then chain and version nodes.
    // The root is always node 0; showRoot says whether the view sees it.
    void beginRebuild(std::string rootText, bool showRoot = true);
    bool showsRoot() const { return showRoot_; }
    int addChain(const std::string& key, std::string text, codenum head);
    void addVersion(int chain, std::string text, std::string sortKey, int icon, codenum code);
    int chainOf(const std::string& key) const;
    // Sorts chains by text, versions newest first, and ends the reset.
    void endRebuild();

    const Node& node(int id) const { return nodes_[static_cast<std::size_t>(id)]; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    // The first version node of code (or its childless chain node), invalid when none.
    QModelIndex indexOf(codenum code) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int rowInParent(int id) const;

    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> chainKeys_;
    bool rebuilding_ = false;
    bool showRoot_ = true;
};

} // namespace tamrin
