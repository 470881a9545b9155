/*
 * Reads the figures' skins and animations from JSON and finds them again by name. FigureSet::Read
 * builds each Figure completely, recording mistakes on the file, before adding it to the set as a
 * shared const object. Lookups walk the vectors from the front, so the first match wins and a miss
 * gives null or false.
 */
#include "platform/animation/Figure.h"

#include <algorithm>

namespace horde {

// The pointer leads into the animations vector, so it is valid only while the figure lives and
// that vector is unchanged.
const FigureAnimation* Figure::Find(std::string_view animation) const {
    for (const FigureAnimation& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

bool Figure::HasSkin(std::string_view skin) const { return std::find(skins.begin(), skins.end(), skin) != skins.end(); }

// The caller shares ownership, so a figure it holds outlives the set it came from.
std::shared_ptr<const Figure> FigureSet::Find(std::string_view name) const {
    for (auto& f : figures)
        if (f->name == name) return f;
    return nullptr;
}

FigureSet FigureSet::Read(DataReader root) {
    FigureSet set;
    root.AllowOnly({"figures"});
    root.Field("figures").ForEachField([&](const std::string& name, DataReader f) {
        auto figure = std::make_shared<Figure>();
        figure->name = name;
        f.AllowOnly({"skins", "animations"});
        f.Optional("skins").ForEach([&](DataReader s) {
            std::string skin = s.String();
            if (!s.IsString()) return;
            // Empty and repeated skins are reported and left out, so the list holds unique names
            // in file order, which keeps the first valid one as the default.
            if (skin.empty())
                s.Error("must not be empty");
            else if (figure->HasSkin(skin))
                s.Error("\"" + skin + "\" is listed twice");
            else
                figure->skins.push_back(std::move(skin));
        });
        DataReader animations = f.Field("animations");
        animations.ForEachField([&](const std::string& animName, DataReader a) {
            a.AllowOnly({"kind", "length", "loop", "strength"});
            FigureAnimation anim;
            anim.name = animName;
            anim.motion = a.Field("kind").OneOf<FigureMotion>({{"still", FigureMotion::Still},
                                                               {"idle", FigureMotion::Idle},
                                                               {"run", FigureMotion::Run},
                                                               {"attack", FigureMotion::Attack},
                                                               {"hurt", FigureMotion::Hurt},
                                                               {"die", FigureMotion::Die}},
                                                              FigureMotion::Still);
            anim.length = a.Field("length").FloatAbove(0, 1);
            anim.loop = a.Optional("loop").Bool(false);
            anim.strength = a.Optional("strength").FloatAtLeast(0, 1);
            figure->animations.push_back(std::move(anim));
        });
        // Tested after the loop, and only for an object, so a value of another type doesn't get
        // this message as well.
        if (animations.IsObject() && figure->animations.empty()) animations.Error("needs at least one animation");
        // From here on the figure is reachable only as const, so all filling has to be done before
        // this push.
        set.figures.push_back(std::move(figure));
    });
    return set;
}

} // namespace horde
