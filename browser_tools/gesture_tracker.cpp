/*
 * Gathers the points of one mouse stroke and maps the command recognised from it to an action.
 * Start empties the recognizer and the earlier results, each Move recognises the stroke so far
 * again, and Finish turns the final state into an outcome. The recognizer is only borrowed, so its
 * points are shared with its owner.
 */
#include "browser_tools/gesture_tracker.h"

#include "common/sjis_text.h"

#include <map>

bool IsImageUrl(const std::string& url)
{
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = SjisToLower(std::string_view(url).substr(dot));
    return extension == ".jpg" || extension == ".jpeg" || extension == ".gif" || extension == ".png";
}

GestureAction ActionOf(const std::string& command, bool imagePage)
{
    static const std::map<std::string, GestureAction> kActions = {
        {"back", GestureAction::kBack},       {"forward", GestureAction::kForward},
        {"up", GestureAction::kUp},           {"close", GestureAction::kClose},
        {"refresh", GestureAction::kRefresh}, {"copy", GestureAction::kCopy},
        {"new", GestureAction::kNew},         {"stop", GestureAction::kStop},
        {"lefttab", GestureAction::kLeftTab}, {"righttab", GestureAction::kRightTab},
    };
    const auto found = kActions.find(SjisToLower(command));
    if (found == kActions.end())
        return GestureAction::kNone;
    if (imagePage) {
        switch (found->second) {
        case GestureAction::kClose: return GestureAction::kRefuse;
        case GestureAction::kLeftTab: return GestureAction::kRefuseLeft;
        case GestureAction::kRightTab: return GestureAction::kRefuseRight;
        default: break;
        }
    }
    return found->second;
}

void GestureTracker::Start()
{
    m_gestures.Clear();
    m_tracking = true;
    m_wheel = false;
    m_command.clear();
    m_stroke.clear();
}

void GestureTracker::Move(const QPoint& point, int sensitivity)
{
    m_gestures.AddPoint(point);
    m_gestures.Recognize(&m_command, &m_stroke, sensitivity);
}

GestureTracker::Outcome GestureTracker::Finish(int sensitivity)
{
    m_tracking = false;
    // The wheel wins over a stroke drawn with it. Returning before the recognition leaves
    // Command() as the last Move set it.
    if (m_wheel)
        return Outcome::kWheel;
    // Recognised once more with the sensitivity passed at the release, which may differ from the
    // one the last Move used.
    m_gestures.Recognize(&m_command, &m_stroke, sensitivity);
    if (m_command.empty())
        return m_stroke.empty() ? Outcome::kClick : Outcome::kRefused;
    return Outcome::kCommand;
}
