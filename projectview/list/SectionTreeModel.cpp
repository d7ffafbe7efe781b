/*
 * Keeps the whole tree in one vector, where a node's position is its id; parent and children links
 * and the internal id of each QModelIndex all use that id. A rebuild runs beginRebuild, then
 * addChain and addVersion, then endRebuild, which sorts and ends the reset. Until then index and
 * rowCount answer as for an empty model. Sorting reorders only the lists of child ids, never the
 * nodes, so ids stay valid.
 */
#include "projectview/list/SectionTreeModel.h"

#include "platform/CodePage1252Qt.h"

#include <algorithm>

namespace tamrin {

void SectionTreeModel::beginRebuild(std::string rootText, bool showRoot)
{
    beginResetModel();
    rebuilding_ = true;
    showRoot_ = showRoot;
    nodes_.clear();
    chainKeys_.clear();
    Node root;
    root.text = std::move(rootText);
    root.icon = 26;
    nodes_.push_back(std::move(root));
}

int SectionTreeModel::chainOf(const std::string& key) const
{
    // A result of -1 means the key has no chain yet and needs addChain before versions can be
    // added.
    const auto it = chainKeys_.find(key);
    return it == chainKeys_.end() ? -1 : it->second;
}

int SectionTreeModel::addChain(const std::string& key, std::string text, codenum head)
{
    Node n;
    n.text = std::move(text);
    n.sortKey = n.text;
    n.icon = 26;
    n.code = head;
    n.parent = 0;
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(n));
    nodes_[0].children.push_back(id);
    // emplace keeps an existing entry, so adding the same key twice makes two nodes while chainOf
    // goes on finding the first. Ask chainOf beforehand.
    chainKeys_.emplace(key, id);
    return id;
}

void SectionTreeModel::addVersion(int chain, std::string text, std::string sortKey, int icon, codenum code)
{
    Node n;
    n.text = std::move(text);
    n.sortKey = std::move(sortKey);
    n.icon = icon;
    n.code = code;
    n.parent = chain;
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(n));
    // The parent is looked up by id after the push, because growing the vector may move the nodes.
    // chain must be an id that addChain returned in this rebuild.
    nodes_[static_cast<std::size_t>(chain)].children.push_back(id);
}

void SectionTreeModel::endRebuild()
{
    // Keys compare as text, so "newest first" holds only if later versions have greater strings;
    // "10" sorts below "2". Equal keys keep the order in which they were added.
    auto byKey = [this](bool newestFirst) {
        return [this, newestFirst](int a, int b) {
            const std::string& ka = nodes_[static_cast<std::size_t>(a)].sortKey;
            const std::string& kb = nodes_[static_cast<std::size_t>(b)].sortKey;
            return newestFirst ? kb < ka : ka < kb;
        };
    };
    std::stable_sort(nodes_[0].children.begin(), nodes_[0].children.end(), byKey(false));
    for (int chain : nodes_[0].children) {
        auto& c = nodes_[static_cast<std::size_t>(chain)].children;
        std::stable_sort(c.begin(), c.end(), byKey(true));
    }
    rebuilding_ = false;
    endResetModel();
}

QModelIndex SectionTreeModel::indexOf(codenum code) const
{
    // Starts past the root. A chain that has versions is skipped even when its code matches, so
    // the result is the version's row and not its heading.
    for (int id = 1; id < nodeCount(); ++id) {
        const Node& n = node(id);
        if (n.code == code && (n.parent != 0 || n.children.empty()))
            return createIndex(rowInParent(id), 0, static_cast<quintptr>(id));
    }
    return {};
}

int SectionTreeModel::rowInParent(int id) const
{
    const Node& n = node(id);
    if (n.parent < 0)
        return 0;
    const auto& siblings = node(n.parent).children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

QModelIndex SectionTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || nodes_.empty() || rebuilding_)
        return {};
    if (!parent.isValid() && showRoot_)
        return row == 0 ? createIndex(0, 0, quintptr{0}) : QModelIndex();
    // With the root hidden, an invalid parent stands for node 0, so the chains become the top
    // rows.
    const auto& children = node(parent.isValid() ? static_cast<int>(parent.internalId()) : 0).children;
    if (row >= static_cast<int>(children.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex SectionTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int p = node(static_cast<int>(child.internalId())).parent;
    // Must mirror index: when the root is hidden, a chain's parent is the invalid index, not node
    // 0.
    if (p < 0 || (p == 0 && !showRoot_))
        return {};
    return createIndex(rowInParent(p), 0, static_cast<quintptr>(p));
}

int SectionTreeModel::rowCount(const QModelIndex& parent) const
{
    if (nodes_.empty() || rebuilding_)
        return 0;
    if (!parent.isValid())
        return showRoot_ ? 1 : static_cast<int>(node(0).children.size());
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(node(static_cast<int>(parent.internalId())).children.size());
}

int SectionTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant SectionTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node& n = node(static_cast<int>(index.internalId()));
    switch (role) {
    case Qt::DisplayRole:
        return ansiToQString(n.text);
    case IconRole:
        return n.icon;
    case CodenumRole:
        return static_cast<int>(n.code);
    default:
        return {};
    }
}

} // namespace tamrin
