// CONTACT: a node pressing on the faces of a zone (the faces of the surface
// and solid elements of a group), node-to-surface without friction by a
// penalty: a node that has passed through a face by g is pushed back along
// the face's normal by k g, and the face's nodes take the reaction by their
// shares of the contact point. The face is found again at every call among
// those a uniform grid over the faces' boxes holds near the node. The
// outside of a face is the side the node starts on.

#include "base/messages.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace modul {

using V3 = Eigen::Vector3d;

struct ContactFace {
    int node[4] = {};
    int corners = 0;
};

class ContactZone {
  public:
    ContactZone(const Model& m, int group) : m_(m) {
        for (int e = 1; e <= m.elementCount; ++e) {
            const ElementRecord& el = m.Elem(e);
            const std::string& g = m.groupStrings[el.groups];
            if (static_cast<size_t>(group) >= g.size() || g[static_cast<size_t>(group)] != '#') continue;
            AddFaces(el);
        }
    }
    bool Empty() const { return faces_.empty(); }
    bool HasNode(int node) const {
        for (const ContactFace& f : faces_)
            for (int k = 0; k < f.corners; ++k)
                if (f.node[k] == node) return true;
        return false;
    }
    const ContactFace& Face(int f) const { return faces_[static_cast<size_t>(f)]; }

    // The nearest face point below which the point x lies: the penetration
    // (> 0), the outward normal, the face and the shares of its nodes.
    struct Hit {
        double depth = 0;
        V3 normal = V3::Zero();
        int face = -1;
        double share[4] = {};
    };
    Hit Find(const ModelState& s, const V3& start, const V3& x, std::unordered_map<int, int>& side) {
        Refresh(s);
        Hit best;
        const long long c[3] = {Cell(x, 0), Cell(x, 1), Cell(x, 2)};
        double nearest = 1e300;
        for (long long i = c[0] - 1; i <= c[0] + 1; ++i)
            for (long long j = c[1] - 1; j <= c[1] + 1; ++j)
                for (long long k = c[2] - 1; k <= c[2] + 1; ++k) {
                    auto it = grid_.find(Key(i, j, k));
                    if (it == grid_.end()) continue;
                    for (int f : it->second)
                        Try(s, f, start, x, side, best, nearest);
                }
        return best;
    }

  private:
    void AddFaces(const ElementRecord& el) {
        const TypeRow* row = TypeRowOf(el.type);
        const int32_t* n = m_.Nodes(el);
        if (row->family == 3) {
            ContactFace f;
            f.corners = row->corners;
            for (int k = 0; k < f.corners; ++k)
                f.node[k] = n[k];
            faces_.push_back(f);
        } else if (row->family == 4 && row->corners == 8) {
            static const int quad[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
            for (const auto& q : quad) {
                ContactFace f;
                f.corners = 4;
                for (int k = 0; k < 4; ++k)
                    f.node[k] = n[q[k]];
                faces_.push_back(f);
            }
        }
    }

    V3 At(const ModelState& s, int node) const {
        const double* p = m_.Coord(node);
        return V3(p[0], p[1], p[2]) + s.Node(node).u;
    }

    long long Cell(const V3& x, int d) const { return static_cast<long long>(std::floor(x[d] / cell_)); }
    static long long Key(long long i, long long j, long long k) {
        return (i * 73856093LL) ^ (j * 19349663LL) ^ (k * 83492791LL);
    }

    // The grid is rebuilt when the nodes have moved (a new state).
    void Refresh(const ModelState& s) {
        if (built_ && s.generation == generation_) return;
        built_ = true;
        generation_ = s.generation;
        grid_.clear();
        double size = 0;
        std::vector<std::pair<V3, V3>> box(faces_.size());
        for (size_t f = 0; f < faces_.size(); ++f) {
            V3 lo = V3::Constant(1e300), hi = V3::Constant(-1e300);
            for (int k = 0; k < faces_[f].corners; ++k) {
                const V3 p = At(s, faces_[f].node[k]);
                lo = lo.cwiseMin(p);
                hi = hi.cwiseMax(p);
            }
            box[f] = {lo, hi};
            size = std::max(size, (hi - lo).maxCoeff());
        }
        cell_ = std::max(size, 1e-9);
        for (size_t f = 0; f < faces_.size(); ++f)
            for (long long i = Cell(box[f].first, 0); i <= Cell(box[f].second, 0); ++i)
                for (long long j = Cell(box[f].first, 1); j <= Cell(box[f].second, 1); ++j)
                    for (long long k = Cell(box[f].first, 2); k <= Cell(box[f].second, 2); ++k)
                        grid_[Key(i, j, k)].push_back(static_cast<int>(f));
    }

    // A face's triangles: the point's projection inside one of them makes a
    // candidate; the nearest candidate below the face wins.
    void Try(const ModelState& s, int f, const V3& start, const V3& x, std::unordered_map<int, int>& side,
             Hit& best, double& nearest) {
        const ContactFace& face = faces_[static_cast<size_t>(f)];
        V3 p[4];
        for (int k = 0; k < face.corners; ++k)
            p[k] = At(s, face.node[k]);
        V3 normal =
            face.corners == 4 ? V3((p[2] - p[0]).cross(p[3] - p[1])) : V3((p[1] - p[0]).cross(p[2] - p[0]));
        if (normal.norm() == 0) return;
        normal.normalize();
        auto known = side.find(f);
        if (known == side.end()) {
            V3 q[4];
            for (int k = 0; k < face.corners; ++k) {
                const double* c = m_.Coord(face.node[k]);
                q[k] = V3(c[0], c[1], c[2]);
            }
            V3 n0 = face.corners == 4 ? V3((q[2] - q[0]).cross(q[3] - q[1]))
                                      : V3((q[1] - q[0]).cross(q[2] - q[0]));
            known = side.emplace(f, n0.dot(start - q[0]) >= 0 ? 1 : -1).first;
        }
        const V3 out = known->second * normal;
        const double gap = out.dot(x - p[0]);
        if (gap >= 0 || -gap >= nearest) return;
        const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int t = 0; t < (face.corners == 4 ? 2 : 1); ++t) {
            const V3 a = p[tri[t][0]], b = p[tri[t][1]], c = p[tri[t][2]];
            const V3 y = x - out * out.dot(x - a);
            const V3 n = (b - a).cross(c - a);
            const double area = n.squaredNorm();
            if (area == 0) continue;
            const double wa = (c - b).cross(y - b).dot(n) / area, wb = (a - c).cross(y - c).dot(n) / area;
            const double wc = 1 - wa - wb;
            const double tol = -1e-9;
            if (wa < tol || wb < tol || wc < tol) continue;
            nearest = -gap;
            best.depth = -gap;
            best.normal = out;
            best.face = f;
            std::fill(best.share, best.share + 4, 0.0);
            best.share[tri[t][0]] = wa;
            best.share[tri[t][1]] = wb;
            best.share[tri[t][2]] = wc;
            return;
        }
    }

    const Model& m_;
    std::vector<ContactFace> faces_;
    std::unordered_map<long long, std::vector<int>> grid_;
    double cell_ = 1;
    bool built_ = false;
    long generation_ = 0;
};

std::shared_ptr<ContactZone> MakeContactZone(const Model& m, int group) {
    return std::make_shared<ContactZone>(m, group);
}

bool ZoneHasFaces(const ContactZone& z) {
    return !z.Empty();
}

bool ZoneHasNode(const ContactZone& z, int node) {
    return z.HasNode(node);
}

namespace {

class ContactElement : public Element {
  public:
    ContactElement(const ElementContext& c, int number, std::shared_ptr<ContactZone> zone, double k)
        : Element(c, number), zone_(std::move(zone)), k_(k) {
        freedoms_.count = 1;
        freedoms_.dofs = 3;
        freedoms_.node[0] = c.model.Nodes(c.model.Elem(number))[0];
        const double* p = c.model.Coord(freedoms_.node[0]);
        start_ = V3(p[0], p[1], p[2]);
    }

    // Open in its initial state: its node's translations without stiffness
    // or mass, a contact force of 0.
    void InitialStiffness(Eigen::MatrixXd& k) const override { k.setZero(3, 3); }
    void Mass(bool, Eigen::MatrixXd& m) const override { m.setZero(3, 3); }
    void LinearResults(const LoadCase&, const Eigen::VectorXd& u, PointResults& out) const override {
        OpenContactResults(u, out);
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        const V3 x = start_ + s.Node(freedoms_.node[0]).u;
        const ContactZone::Hit h = zone_->Find(s, start_, x, side_);
        f.setZero(3);
        if (k) k->setZero(3, 3);
        others_.clear();
        force_ = 0;
        if (h.face < 0) return;
        force_ = k_ * h.depth;
        // The node is pushed out: its internal force resists that push.
        f = -force_ * h.normal;
        const Eigen::Matrix3d kn = k_ * h.normal * h.normal.transpose();
        if (k) *k = kn;
        const ContactFace& face = zone_->Face(h.face);
        for (int a = 0; a < face.corners; ++a)
            if (h.share[a] > 0)
                others_.push_back(
                    {face.node[a], force_ * h.share[a] * h.normal, h.share[a] * h.share[a] * kn});
    }
    const std::vector<NodeForce>* OtherNodes() const override { return &others_; }
    double ClosedStiffness() const override { return force_ > 0 ? k_ : 0; }

    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        out.points = 1;
        out.values = 1;
        out.value[0][0] = -committed_;
        for (int k = 0; k < 6; ++k)
            out.disp[0][k] = k < 3 ? s.Node(freedoms_.node[0]).u[k] : 0.0;
    }
    // The penalty spring's ½ k g² of the committed penetration g.
    bool Energy(const ModelState&, double& elastic, double& dissipated) const override {
        elastic = 0.5 * committed_ * committed_ / k_;
        dissipated = 0;
        return true;
    }
    void Commit() override { committed_ = force_; }
    void Reset() override {
        committed_ = force_ = 0;
        side_.clear();
    }

  private:
    std::shared_ptr<ContactZone> zone_;
    double k_;
    V3 start_;
    std::unordered_map<int, int> side_;
    std::vector<NodeForce> others_;
    double force_ = 0, committed_ = 0;
};

} // namespace

std::unique_ptr<Element> MakeContact(const ElementContext& c, int number, std::shared_ptr<ContactZone> zone,
                                     double stiffness) {
    return std::make_unique<ContactElement>(c, number, std::move(zone), stiffness);
}

} // namespace modul
