/*
 * Holds what UI drawing shares: quads appended to mesh batches, a material pass over a finished
 * mesh, canvas ordering and the state inherited from canvas groups. A graphic builds its batches
 * first and then runs ApplyMaterial, which recolours the vertices in place or adds offset copies.
 * Canvas order and group state are worked out by walking up the parents on each call, so nothing
 * here has to be refreshed when objects move in the tree.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void MeshBatch::AddQuad(Vec2 bl, Vec2 tr, Vec2 uvBl, Vec2 uvTr, Color c) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back({bl, c, uvBl});
    vertices.push_back({{bl.x, tr.y}, c, {uvBl.x, uvTr.y}});
    vertices.push_back({tr, c, uvTr});
    vertices.push_back({{tr.x, bl.y}, c, {uvTr.x, uvBl.y}});
    // Two triangles share the diagonal from vertex 0 to vertex 2. Adding base lets quads pile up
    // in one batch: the second quad's indices start at 4.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void MeshBatch::AddQuad(const Vec2 pos[4], const Vec2 uv[4], const Color col[4]) {
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], col[i], uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void Graphic::SetMaterial(const engine::Material& m) {
    material_ = m.preset;
    // A material named after its preset selects just the preset and leaves the graphic's own
    // colours and distances untouched; another name copies them all.
    if (m.name == MaterialPresetName(m.preset)) return;
    materialName_ = m.name;
    materialTint = m.tint;
    faceColor = m.faceColor;
    gradientTop = m.gradientTop;
    gradientBottom = m.gradientBottom;
    effectColor = m.effectColor;
    effectDistance = m.effectDistance;
}

void Graphic::ApplyMaterial(GraphicMesh& mesh) const {
    // Face colour and tint go in before the preset, so gray is computed from the tinted colour and
    // outline or shadow copies inherit the resulting alpha.
    const bool face = faceColor && UsesFaceColor();
    if (face || materialTint != Color::White())
        for (auto& b : mesh.batches)
            for (auto& v : b.vertices) {
                // The face replaces the vertex's RGB but multiplies its alpha, so a half faded
                // vertex stays half faded.
                if (face) v.color = {faceColor->r, faceColor->g, faceColor->b, v.color.a * faceColor->a};
                v.color = v.color * materialTint;
            }
    switch (material_) {
        case MaterialPreset::Default: return;
        case MaterialPreset::Gray:
            for (auto& b : mesh.batches) {
                b.texture.gray = true;
                for (auto& v : b.vertices) {
                    float l = 0.3f * v.color.r + 0.59f * v.color.g + 0.11f * v.color.b;
                    v.color = {l, l, l, v.color.a};
                }
            }
            return;
        case MaterialPreset::Gradient: {
            Rect r = rectTransform().LocalRect();
            for (auto& b : mesh.batches)
                for (auto& v : b.vertices) {
                    // Height within the rectangle, not within each quad, so one gradient spans all
                    // batches: with r.y -50 and r.h 100, a vertex at y 25 gets 0.75. A flat
                    // rectangle takes the bottom colour.
                    float t = r.h > 0 ? Clamp01((v.pos.y - r.y) / r.h) : 0;
                    v.color = v.color * Color::Lerp(gradientBottom, gradientTop, t);
                }
            return;
        }
        case MaterialPreset::Outline:
        case MaterialPreset::Shadow: {
            std::vector<Vec2> offsets;
            if (material_ == MaterialPreset::Shadow) offsets = {effectDistance};
            else {
                float dx = std::fabs(effectDistance.x), dy = std::fabs(effectDistance.y);
                offsets = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}};
            }
            std::vector<MeshBatch> out;
            for (Vec2 o : offsets)
                for (const auto& b : mesh.batches) {
                    MeshBatch copy = b;
                    for (auto& v : copy.vertices) {
                        v.pos += o;
                        v.color = Color{effectColor.r, effectColor.g, effectColor.b, effectColor.a * v.color.a};
                    }
                    out.push_back(std::move(copy));
                }
            // The originals follow their copies, so drawing the batches in list order puts the
            // face over its outline or shadow.
            for (auto& b : mesh.batches) out.push_back(std::move(b));
            mesh.batches = std::move(out);
            return;
        }
    }
}

bool Canvas::IsRootCanvas() const {
    const GameObject* p = gameObject().Parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

int Canvas::EffectiveOrder() const {
    if (IsRootCanvas() || overrideSorting) return sortingOrder;
    // The parent and its canvas exist here, because IsRootCanvas returned false. The recursion
    // ends at a root or at a canvas that overrides sorting.
    return gameObject().Parent()->GetComponentInParent<Canvas>()->EffectiveOrder();
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, including its ignoreParentGroups. Enabled ones
        // combine: two at alpha 0.5 give 0.25, and one non-interactable group is enough to switch
        // interaction off.
        if (!g || !g->Enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace engine
