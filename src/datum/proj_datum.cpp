/*
 * Asks PROJ for the transformations, describes the installation behind them as one text, and runs
 * points through a chosen pipeline. All three work in the caller's PJ_CONTEXT. The pipeline string
 * that the search stores for an operation is what apply_pipeline builds a transformation from
 * again, so no PROJ object outlives a call. A PROJ object that cannot be created raises proj_error
 * with PROJ's own message, while a point that cannot be moved only leaves its place in the result
 * empty.
 */
#include "datum/proj_datum.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sys/stat.h>

extern char** environ;

namespace {

// Lets unique_ptr free a PJ through proj_destroy, on a return and on a throw alike.
struct pj_deleter {
    void operator()(PJ* pj) const { proj_destroy(pj); }
};
using pj_pointer = std::unique_ptr<PJ, pj_deleter>;

std::string proj_message(PJ_CONTEXT* context, const std::string& what)
{
    int error = proj_context_errno(context);
    const char* said = error ? proj_context_errno_string(context, error) : nullptr;
    return what + (said ? std::string(": ") + said : "");
}

pj_pointer crs(PJ_CONTEXT* context, const char* name)
{
    pj_pointer made(proj_create(context, name));
    if (!made)
        throw proj_error(proj_message(context, std::string("PROJ does not know ") + name));
    return made;
}

// A file's identity and last change, or "missing".
std::string stat_text(const std::string& path)
{
    struct stat s{};
    if (::stat(path.c_str(), &s) != 0)
        return "missing";
    // The change time is there beside the modification time because a program can set the latter
    // back, but not the former.
    return std::to_string(s.st_dev) + ":" + std::to_string(s.st_ino) + " " + std::to_string(s.st_size) + " " +
        std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec) + " " +
        std::to_string(s.st_ctim.tv_sec) + "." + std::to_string(s.st_ctim.tv_nsec);
}

} // namespace

std::vector<datum_operation> search_operations(PJ_CONTEXT* context)
{
    pj_pointer source = crs(context, "EPSG:4267"), target = crs(context, "EPSG:4269");
    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(context, nullptr);
    if (!factory)
        throw proj_error(proj_message(context, "PROJ cannot search for transformations"));
    proj_operation_factory_context_set_grid_availability_use(
        context, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    // Strict containment would drop an operation whose area covers only part of what the two
    // systems cover.
    proj_operation_factory_context_set_spatial_criterion(
        context, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    // Pairs of authority and code, ended by a null pointer.
    const char* const pivot[] = {"EPSG", "4326", nullptr};
    proj_operation_factory_context_set_allowed_intermediate_crs(context, factory, pivot);
    PJ_OBJ_LIST* list = proj_create_operations(context, source.get(), target.get(), factory);
    // The list stands apart from the factory context, which is freed before the test so that the
    // throw does not leak it.
    proj_operation_factory_context_destroy(factory);
    if (!list)
        throw proj_error(proj_message(context, "PROJ found no transformation from NAD27 to NAD83"));
    std::vector<datum_operation> ops;
    int count = proj_list_get_count(list);
    for (int i = 0; i < count; ++i) {
        // Each object taken from the list is the caller's to free, which pj_pointer does at the
        // end of the turn.
        pj_pointer op(proj_list_get(context, list, i));
        if (!op || proj_coordoperation_has_ballpark_transformation(context, op.get()))
            continue;
        datum_operation found;
        const char* area_name = nullptr;
        // PROJ gives -1000 for bounds it does not know, and holds() could not place a point in
        // such an area.
        if (!proj_get_area_of_use(
                context, op.get(), &found.west, &found.south, &found.east, &found.north, &area_name) ||
            found.west == -1000)
            continue;
        // This text and area_name belong to `op`, so they are copied into `found` before `op` is
        // freed.
        const char* pipeline = proj_as_proj_string(context, op.get(), PJ_PROJ_5, nullptr);
        if (!pipeline)
            continue;
        found.name = proj_get_name(op.get()) ? proj_get_name(op.get()) : "";
        double accuracy = proj_coordoperation_get_accuracy(context, op.get());
        // A negative accuracy means that PROJ states none; the optional then stays empty.
        if (accuracy >= 0)
            found.accuracy_m = accuracy;
        found.offshore = area_name && std::string(area_name).find("- offshore") != std::string::npos;
        found.pipeline = pipeline;
        ops.push_back(found);
    }
    proj_list_destroy(list);
    return ops;
}

std::string installation_of(PJ_CONTEXT* context)
{
    if (proj_context_is_network_enabled(context))
        return "";
    PJ_INFO info = proj_info();
    std::string text = std::string("PROJ ") + (info.release ? info.release : "");
    const char* database = proj_context_get_database_path(context);
    text += std::string("; database ") + (database ? database : "") + " " + (database ? stat_text(database) : "");
    // PROJ's search path, its folders apart by colons.
    std::string_view folders = info.searchpath ? info.searchpath : "";
    // Each turn takes the text up to the next colon and removes it with that colon: "/a:/b" gives
    // "/a", then "/b". The last folder has no colon after it, so the min keeps the removal within
    // the text.
    while (!folders.empty()) {
        std::string folder(folders.substr(0, folders.find(':')));
        folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
        text += "; folder " + folder + " " + stat_text(folder);
    }
    std::vector<std::string> settings;
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).starts_with("PROJ_"))
            settings.emplace_back(*variable);
    // The environment has no fixed order; sorting gives the same settings the same text.
    std::sort(settings.begin(), settings.end());
    for (const std::string& setting : settings)
        text += "; " + setting;
    return text;
}

std::vector<std::optional<geodetic_point>> apply_pipeline(
    PJ_CONTEXT* context, const std::string& pipeline, const std::vector<geodetic_point>& points)
{
    pj_pointer op(proj_create(context, pipeline.c_str()));
    if (!op)
        throw proj_error(proj_message(context, "PROJ cannot set up " + pipeline));
    std::vector<std::optional<geodetic_point>> moved;
    moved.reserve(points.size());
    // Each point adds one entry, so the result at an index belongs to the point at that index.
    for (const geodetic_point& point : points) {
        // The pipelines take latitude, longitude and a height, which the shifts keep.
        PJ_COORD out = proj_trans(op.get(), PJ_FWD, proj_coord(point.latitude_deg, point.longitude_deg, 0, 0));
        if (proj_errno(op.get()) != 0 || !std::isfinite(out.v[0]) || !std::isfinite(out.v[1])) {
            // The error number stays on the object; left set, it would make the points after this
            // one look failed too.
            proj_errno_reset(op.get());
            moved.emplace_back();
            continue;
        }
        moved.push_back(geodetic_point{out.v[0], out.v[1]});
    }
    return moved;
}
