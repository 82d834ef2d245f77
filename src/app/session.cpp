#include "app/session.h"

#include "app/shown.h"

#include "app/episodes.h"
#include "app/failreason.h"
#include "app/progress.h"
#include "core/listing.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

namespace app {

namespace {

PairList pairlist(core::FileNames&& items) {
    PairList list{std::move(items), -1, {}};
    list.selected = list.items.empty() ? -1 : 0;
    return list;
}

// The most renames one batch announces.
constexpr std::size_t maxbatch = 1000;

// Marks a run for its length.
class Running {
public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

std::size_t filesin(const PairList& list) {
    if (list.groups.empty())
        return list.items.size();
    std::size_t n = 0;
    for (const auto& g : list.groups)
        n += g.size();
    return n;
}

}  // namespace

std::vector<std::u16string> filesof(const PairList& list, std::size_t k) {
    if (k < list.groups.size())
        return list.groups[k];
    return {std::u16string(list.items[k])};
}

bool UndoMemory::intend(const std::vector<DoneRename>& batch) {
    // What an earlier batch of the command did not reach was never done.
    group_.resize(reached_);
    for (const DoneRename& r : batch) {
        group_.push_back(r);
        group_.back().intended = true;
    }
    return true;
}

bool UndoMemory::renamed(const DoneRename& r) {
    if (reached_ >= group_.size() || group_[reached_] != r)
        group_.insert(group_.begin() + static_cast<std::ptrdiff_t>(reached_), r);
    group_[reached_] = r;
    group_[reached_].intended = false;
    ++reached_;
    return true;
}

void UndoMemory::givenback(const DoneRename& r, platform::errcode back) {
    // Given back, it is nothing to undo; kept, it still can be.
    if (back == platform::success && reached_ > 0 && group_[reached_ - 1] == r) {
        group_.erase(group_.begin() + static_cast<std::ptrdiff_t>(reached_ - 1));
        --reached_;
    }
}

void UndoMemory::endgroup() {
    group_.resize(reached_);
    reached_ = 0;
    if (!group_.empty())
        groups_.push_back(std::move(group_));
    group_.clear();
}

Session::Session(ListView& lists, QuestionView& questions, Driver& driver)
    : lists_{&lists}, questions_(questions), driver_(driver) {
    recorders_.push_back(&memory_);
}

void Session::forgetrenames() { std::erase(recorders_, &memory_); }

void Session::setrules(const core::RenameRules& rules) {
    if (!running_)
        rules_ = rules;
}

void Session::leaveout(std::u16string name, platform::FileId file) {
    leaveoutname_ = std::move(name);
    leaveout_ = file;
}

void Session::list() {
    if (running_)
        return;
    for (ListView* v : lists_)
        v->listing();
    // The lists shown were copied by the view; their names go before the new
    // ones are read, so that a big folder is not held twice.
    films_ = {};
    subtitles_ = {};
    episodeview_ = false;
    leftout_ = 0;
    listerror_ = platform::success;
    try {
        core::FolderLists lists = core::readfolder(rules_, leaveout_.known ? &leaveoutname_ : nullptr, leaveout_);
        listerror_ = lists.error;
        films_ = pairlist(std::move(lists.films));
        subtitles_ = pairlist(std::move(lists.subtitles));
        subtitles_.groups = std::move(lists.groups);
        for (ListView* v : lists_)
            v->listsfilled(films_, subtitles_);
    } catch (const std::exception&) {
        // Out of memory, here or in a view's copy.
        emptylists();
        throw;
    }
}

void Session::emptylists() {
    // In the session and in every view, before the caller hears why. A view
    // fills from scratch, so one told twice is as one told once.
    films_ = {};
    subtitles_ = {};
    episodeview_ = false;
    leftout_ = 0;
    for (ListView* v : lists_)
        v->listsfilled(films_, subtitles_);
}

void Session::byepisode() {
    if (running_)
        return;
    try {
        lineupepisodes();
    } catch (const std::exception&) {
        // Out of memory part-way: empty lists, as a listing that failed.
        emptylists();
        throw;
    }
}

void Session::lineupepisodes() {
    // A group's first file stands for the group.
    std::vector<std::u16string> names;
    if (!rules_.plainnames())
        for (std::size_t k = 0; k < subtitles_.items.size(); ++k)
            names.push_back(rules_.ownname(filesof(subtitles_, k).front()));
    const std::size_t before = films_.items.size() + filesin(subtitles_);
    EpisodePairs pairs = episodepairs(films_.items, subtitles_.items, names.empty() ? nullptr : &names);
    std::vector<std::vector<std::u16string>> groups;
    if (!subtitles_.groups.empty())
        for (const std::size_t k : pairs.subtitleplaces)
            groups.push_back(std::move(subtitles_.groups[k]));
    films_ = pairlist(std::move(pairs.films));
    subtitles_ = pairlist(std::move(pairs.subtitles));
    subtitles_.groups = std::move(groups);
    episodeview_ = true;
    leftout_ = before - films_.items.size() - filesin(subtitles_);
    for (ListView* v : lists_)
        v->listsfilled(films_, subtitles_);
}

void Session::select(Side side, int index) {
    if (running_)
        return;
    PairList& list = side == Side::films ? films_ : subtitles_;
    if (!list.items.empty())
        list.selected = std::clamp(index, 0, static_cast<int>(list.items.size()) - 1);
}

bool Session::recorded(const DoneRename& r) {
    std::size_t told = 0;
    for (; told < recorders_.size(); ++told)
        if (!recorders_[told]->renamed(r))
            break;
    if (told == recorders_.size())
        return true;
    // A rename that is not recorded could never be undone: the file gets its
    // name back at once (never over another file), and nothing more is
    // renamed. Should that fail too, the recorders that have it keep it.
    stopped_ = true;
    giveback(r);
    return false;
}

platform::errcode Session::giveback(const DoneRename& r) {
    const platform::errcode back = platform::movefile(r.to, r.from);
    for (Recorder* recorder : recorders_)
        recorder->givenback(r, back);
    return back;
}

void Session::newcommand() {
    // What an earlier command announced and never reached is no intent of
    // this one.
    batch_.clear();
    isindex_.clear();
    next_.clear();
    nextisindex_.clear();
    reached_ = 0;
    batchpairs_ = 0;
}

bool Session::announced(const core::RenamePlan& plan) const {
    return reached_ < batch_.size() && DoneRename::sameunits(batch_[reached_].from, plan.from) &&
           DoneRename::sameunits(batch_[reached_].to, plan.to);
}

bool Session::announce(const std::vector<core::RenamePlan>& plans, std::size_t from, std::size_t pairs) {
    // A run's batch takes in as many pairs as the last one's pace does in
    // about half a second (its sync left out), up to maxbatch renames; the
    // pair asked about first is a batch of its own.
    std::size_t take = 0;
    if (pairs > 0) {
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - batchstart_).count();
        const double pace = batchpairs_ == 0 ? 0 : static_cast<double>(batchpairs_) * 0.5 / std::max(took, 1e-6);
        take = std::min<std::size_t>(pairs, static_cast<std::size_t>(std::min<double>(pace, maxbatch)));
    }
    const std::u16string folder = platform::getcurdir();
    const std::size_t n = std::min(films_.items.size(), subtitles_.items.size());
    // A plan made for the batch alone gives it its names.
    auto add = [&](std::vector<DoneRename>& batch, std::vector<bool>& isindex, core::RenamePlan plan) {
        std::u16string index = indexof(plan);
        const platform::FileId file = platform::fileid(plan.from);
        batch.push_back({folder, std::move(plan.from), std::move(plan.to), file});
        isindex.push_back(false);
        if (!index.empty()) {
            const platform::FileId indexfile = platform::fileid(index);
            batch.push_back({folder, std::move(index), std::move(plan.indexto), indexfile});
            isindex.push_back(true);
        }
    };
    // The pairs from `first` on, up to `count` of them; how many went in.
    auto addpairs = [&](std::vector<DoneRename>& batch, std::vector<bool>& isindex, std::size_t first,
                        std::size_t count) {
        std::size_t k = first;
        for (; k < n && k < first + count && batch.size() < maxbatch; ++k) {
            for (core::RenamePlan& plan : plansof(k, k))
                add(batch, isindex, std::move(plan));
        }
        return k - first;
    };
    // The batch told ahead is this one when it begins with these plans.
    const bool told = pairs > 0 && !next_.empty() && nextfrom_ + 1 == from && next_.front().from == plans.front().from &&
                      next_.front().to == plans.front().to;
    std::size_t end = from;  // the first pair after this batch
    reached_ = 0;
    if (told) {
        batch_ = std::move(next_);
        isindex_ = std::move(nextisindex_);
        batchpairs_ = nextpairs_;
        end = nextfrom_ + nextpairs_;
    } else {
        batch_.clear();
        isindex_.clear();
        for (const core::RenamePlan& plan : plans)
            add(batch_, isindex_, plan);
        batchpairs_ = plans.empty() ? 0 : 1;
        const std::size_t more = addpairs(batch_, isindex_, from, take);
        batchpairs_ += more;
        end = from + more;
    }
    next_.clear();
    nextisindex_.clear();
    for (Recorder* recorder : recorders_)
        if (!recorder->intend(batch_)) {
            batch_.clear();
            isindex_.clear();
            stopped_ = true;
            return false;
        }
    // Once the pace is known, the batch after this one is told while this
    // one is done: the journal's sync of it then costs the run no wait.
    if (take > 0) {
        nextfrom_ = end;
        nextpairs_ = addpairs(next_, nextisindex_, end, take + 1);
        if (!next_.empty())
            for (Recorder* recorder : recorders_)
                recorder->ahead(next_);
    }
    batchstart_ = std::chrono::steady_clock::now();
    return true;
}

Session::PairOutcome Session::renamepair(const core::RenamePlan& plan) {
    if (!announced(plan) && !announce({plan}, 0, 0))
        return {};
    // The batch stays as it is until the next is announced, after this pair.
    const DoneRename& file = batch_[reached_++];
    const DoneRename* index = nullptr;
    if (reached_ < batch_.size() && isindex_[reached_])
        index = &batch_[reached_++];
    // A file put under a name the question showed, after it was asked, is
    // not the one the user said yes to.
    auto swapped = [this](const DoneRename& d) {
        for (const DoneRename& a : asked_)
            if (a.from == d.from && a.file.known && d.file.known && a.file != d.file)
                return true;
        return false;
    };
    if (swapped(file) || (index && swapped(*index))) {
        const platform::errcode code = platform::notlistederror;
        const platform::errorkind kind = platform::kindoferror(code);
        return {false, RenameFailure{plan.from, plan.to, code, kind}, renameerror(plan.from, plan.to, kind)};
    }
    // A .sub beside an index that is not its own is worse than a .sub not
    // renamed: an index that cannot follow keeps the pair where it is.
    if (index)
        if (const platform::FileId there = platform::fileid(plan.indexto); there.known && there != index->file) {
            const platform::errcode code = platform::existserror();
            const platform::errorkind kind = platform::kindoferror(code);
            return {false, RenameFailure{index->from, plan.indexto, code, kind},
                    indexerror(plan.from, index->from, plan.indexto, kind)};
        }

    platform::errcode code = core::renamefile(plan);
    if (code != platform::success) {
        // A new name the system cannot hold is the cause, whatever else the
        // rename reported (some systems say the path was not found).
        if (const platform::errcode name = platform::checkname(plan.to); name != platform::success)
            code = name;
        const platform::errorkind kind = platform::kindoferror(code);
        return {false, RenameFailure{plan.from, plan.to, code, kind}, renameerror(plan.from, plan.to, kind)};
    }
    // A rename keeps the file's identity, taken before it: an undo knows it
    // by that under the new name, and the rename asks the system no more.
    if (!recorded(file))
        return {};
    if (!driver_.goon()) {
        stopped_ = true;
        return {true, std::nullopt, {}};
    }
    // The index file follows only a subtitle that did move, and not once
    // the command is stopped. One that cannot follow takes the subtitle back
    // with it.
    if (index) {
        if (const platform::errcode code = platform::movefile(index->from, index->to); code != platform::success) {
            const platform::errorkind kind = platform::kindoferror(code);
            PairOutcome outcome{false, RenameFailure{index->from, plan.indexto, code, kind},
                                indexerror(plan.from, index->from, plan.indexto, kind)};
            if (const platform::errcode back = giveback(file); back == platform::success) {
                outcome.message += u" Файлу " + shown(plan.from) + u" возвращено прежнее имя.";
            } else {
                outcome.moved = true;
                outcome.message += u" Вернуть файлу " + shown(plan.to) + u" прежнее имя " + shown(plan.from) + u" не удалось. " +
                                   std::u16string(reason(platform::kindoferror(back)));
            }
            return outcome;
        }
        // An index file given back for want of its record takes its
        // subtitle back too: the two stay together.
        if (!recorded(*index))
            return {giveback(file) != platform::success, std::nullopt, {}};
        if (!driver_.goon())
            stopped_ = true;
    }
    return {true, std::nullopt, {}};
}

std::u16string Session::indexof(const core::RenamePlan& plan) const {
    std::u16string index = core::indexfile(plan);
    // The journal is never anything's index file, whatever it is called.
    if (!index.empty() && leaveout_.known && platform::fileid(index) == leaveout_)
        index.clear();
    return index;
}

std::vector<core::RenamePlan> Session::plansof(std::size_t i, std::size_t j) const {
    if (subtitles_.groups.empty()) {
        // Moved in: a braced list would copy the names.
        std::vector<core::RenamePlan> plans;
        plans.push_back(core::composerename(films_.items[i], subtitles_.items[j], rules_));
        return plans;
    }
    return core::composerenames(films_.items[i], subtitles_.groups[j], rules_);
}

Session::PairOutcome Session::renamepairs(const std::vector<core::RenamePlan>& plans, std::size_t& moved) {
    moved = 0;
    PairOutcome outcome;
    for (const core::RenamePlan& plan : plans) {
        outcome = renamepair(plan);
        moved += outcome.moved ? 1 : 0;
        if (!outcome.moved || outcome.failure || stopped_)
            break;
    }
    // A group of which some moved has moved, as far as the lists go, only
    // when all of it did.
    outcome.moved = moved == plans.size() || (outcome.moved && stopped_);
    return outcome;
}

Driver::Answer Session::ask(const std::vector<core::RenamePlan>& plans, bool inrun) {
    asked_.clear();
    for (const core::RenamePlan& p : plans)
        asked_.push_back({{}, p.from, p.to, platform::fileid(p.from)});
    if (plans.size() == 1)
        return driver_.ask(plans.front(), indexof(plans.front()), inrun);
    // One question names every rename of the group, index files too.
    std::vector<std::u16string> from, to;
    for (const core::RenamePlan& p : plans) {
        from.push_back(p.from);
        to.push_back(p.to);
        if (const std::u16string index = indexof(p); !index.empty()) {
            from.push_back(index);
            to.push_back(p.indexto);
        }
    }
    core::RenamePlan shown;
    shown.from = core::groupentry(from);
    shown.to = core::groupentry(to);
    return driver_.ask(shown, {}, inrun);
}

void Session::keepunrenamed(std::size_t j, std::size_t moved) {
    if (moved == 0 || subtitles_.groups.empty() || rules_.direction != core::Direction::subsasfilm)
        return;
    auto& group = subtitles_.groups[j];
    group.erase(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(std::min(moved, group.size())));
    std::vector<std::u16string> names = subtitles_.items;
    names[j] = core::groupentry(group);
    subtitles_.items = core::FileNames(names);
    for (ListView* v : lists_)
        v->listsfilled(films_, subtitles_);
}

void Session::removeentries(Side side, std::size_t first, std::size_t count, int select) {
    PairList& list = side == Side::films ? films_ : subtitles_;
    list.items.erase(first, count);
    if (!list.groups.empty())
        list.groups.erase(list.groups.begin() + static_cast<std::ptrdiff_t>(first),
                          list.groups.begin() + static_cast<std::ptrdiff_t>(first + count));
    list.selected = list.items.empty() ? -1 : std::clamp(select, 0, static_cast<int>(list.items.size()) - 1);
    for (ListView* v : lists_)
        v->entriesremoved(side, first, count, list.selected);
}

void Session::renameselected() {
    if (running_)
        return;
    if (films_.items.empty() || subtitles_.items.empty())
        return;
    stopped_ = false;
    const int i = films_.selected;
    const int j = subtitles_.selected;
    if (i < 0 || j < 0)
        return;  // cannot happen: a list that is not empty keeps a selection
    const std::vector<core::RenamePlan> plans = plansof(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
    if (ask(plans, false) == Driver::Answer::no)
        return;
    newcommand();
    if (!announce(plans, 0, 0)) {
        memory_.endgroup();
        return;
    }

    // A renamed pair leaves the lists, the selection staying in place or
    // moving up when the last entry went. One that kept its names stays where
    // it is, selected: the lists show what is still unmatched on disk.
    std::size_t moved = 0;
    const PairOutcome outcome = renamepairs(plans, moved);
    memory_.endgroup();
    if (!outcome.moved)
        keepunrenamed(static_cast<std::size_t>(j), moved);
    if (outcome.failure)
        questions_.error(outcome.message, *outcome.failure);
    if (!outcome.moved)
        return;
    removeentries(Side::films, static_cast<std::size_t>(i), 1, i);
    removeentries(Side::subtitles, static_cast<std::size_t>(j), 1, j);
}

void Session::moveselected(Side side, int by) {
    const PairList& list = side == Side::films ? films_ : subtitles_;
    const long to = static_cast<long>(list.selected) + by;
    if (list.selected < 0 || to < 0 || to >= static_cast<long>(list.items.size()))
        return;
    // Down one place is before the entry after the next.
    move(side, static_cast<std::size_t>(list.selected), static_cast<std::size_t>(by > 0 ? to + 1 : to));
}

void Session::move(Side side, std::size_t from, std::size_t before) {
    if (running_)
        return;
    PairList& list = side == Side::films ? films_ : subtitles_;
    const std::size_t n = list.items.size();
    if (from >= n || before > n)
        return;
    const std::size_t to = before > from ? before - 1 : before;
    if (to == from)
        return;
    list.items.move(from, to);
    if (!list.groups.empty()) {
        const auto at = [&](std::size_t k) { return list.groups.begin() + static_cast<std::ptrdiff_t>(k); };
        if (from < to)
            std::rotate(at(from), at(from + 1), at(to + 1));
        else
            std::rotate(at(to), at(from), at(from + 1));
    }
    list.selected = static_cast<int>(to);
    for (ListView* v : lists_)
        v->entrymoved(side, from, to, list.selected);
}

void Session::takeout(Side side) {
    if (running_)
        return;
    const PairList& list = side == Side::films ? films_ : subtitles_;
    if (list.selected < 0)
        return;
    removeentries(side, static_cast<std::size_t>(list.selected), 1, list.selected);
}

std::vector<PlanStep> Session::plan() const {
    return makeplan(films_.items, subtitles_.items, rules_, subtitles_.groups, leaveout_);
}

void Session::renameall() { runall(nullptr); }

void Session::renameall(const std::vector<PlanStep>& shown) { runall(&shown); }

void Session::runall(const std::vector<PlanStep>* shown) {
    if (running_)
        return;
    if (films_.items.empty() || subtitles_.items.empty())
        return;
    const std::size_t n = std::min(films_.items.size(), subtitles_.items.size());
    lastrun_.reset();

    // Pairs done but still in the lists go out in one step before anything
    // is shown and at the end, so the lists do not shrink a row at a time
    // while nothing is asked.
    std::size_t done = 0;
    auto takeout = [&] {
        if (done == 0)
            return;
        removeentries(Side::films, 0, done, 0);
        removeentries(Side::subtitles, 0, done, 0);
        done = 0;
    };
    std::size_t renamed = 0;  // pairs, of the whole run
    auto ended = [&](RunEnd::How how) { lastrun_ = RunEnd{how, renamed, n, false}; };

    struct Group {
        UndoMemory& memory;
        ~Group() { memory.endgroup(); }
    } group{memory_};
    const Running running(running_);
    stopped_ = false;
    // What the user saw in the plan is the question, answered for all.
    bool all = shown != nullptr;
    std::size_t step = 0;  // the next rename of those shown
    newcommand();
    for (std::size_t k = 0; k < n && !stopped_; ++k) {
        const std::vector<core::RenamePlan> plans = plansof(done, done);
        if (shown) {
            const std::size_t first = step;
            if (std::optional<PairOutcome> refused = unlikeshown(plans, *shown, step)) {
                takeout();
                questions_.error(refused->message, *refused->failure);
                ended(RunEnd::failed);
                return;
            }
            // The files the plan showed are the ones said yes to.
            asked_.clear();
            for (std::size_t i = first; i < step; ++i) {
                const PlanStep& s = (*shown)[i];
                asked_.push_back({{}, s.rename.from, s.rename.to, s.file});
                if (!s.indexfrom.empty())
                    asked_.push_back({{}, s.indexfrom, s.rename.indexto, s.index});
            }
        }
        if (!all) {
            takeout();
            const Driver::Answer answer = ask(plans, true);
            if (answer == Driver::Answer::no) {
                // A "no" after some pairs stops the run; at the first one
                // nothing was run.
                if (renamed > 0)
                    ended(RunEnd::stopped);
                return;
            }
            all = answer == Driver::Answer::all;
        }
        // Asked one by one, a pair is its own batch; once nothing is asked,
        // the batch takes in the pairs ahead.
        if (!announced(plans.front()) && !announce(plans, done + 1, all ? n : 0)) {
            takeout();
            ended(RunEnd::failed);
            return;
        }
        std::size_t moved = 0;
        const PairOutcome outcome = renamepairs(plans, moved);
        if (!outcome.moved || outcome.failure) {
            // The pair stays at the top of both lists, unless its file moved.
            done += outcome.moved ? 1 : 0;
            renamed += outcome.moved ? 1 : 0;
            takeout();
            memory_.endgroup();
            if (!outcome.moved)
                keepunrenamed(0, moved);
            ended(RunEnd::failed);
            if (outcome.failure)
                questions_.error(outcome.message, *outcome.failure);
            return;
        }
        ++done;
        ++renamed;
        // Once nothing is asked, the progress is the sign of life, and the
        // user's way to stop after this pair.
        if (all && !questions_.progress(k + 1, n))
            break;
    }
    takeout();
    ended(renamed == n ? RunEnd::whole : RunEnd::stopped);
}

std::optional<Session::PairOutcome> Session::unlikeshown(const std::vector<core::RenamePlan>& plans,
                                                         const std::vector<PlanStep>& shown, std::size_t& step) const {
    for (const core::RenamePlan& p : plans) {
        const std::u16string index = indexof(p);
        const PlanStep* s = step < shown.size() ? &shown[step] : nullptr;
        if (s && s->rename.from == p.from && s->rename.to == p.to) {
            if (s->outcome != PlanStep::ok) {
                // Marked in the plan: not tried, said as the rename would say it.
                const platform::errcode code =
                    s->outcome == PlanStep::exists || s->outcome == PlanStep::indextaken ? platform::existserror()
                                                                                        : platform::checkname(p.to);
                const platform::errorkind kind = platform::kindoferror(code);
                if (s->outcome == PlanStep::indextaken)
                    return PairOutcome{false, RenameFailure{s->indexfrom, p.indexto, code, kind},
                                       indexerror(p.from, s->indexfrom, p.indexto, kind)};
                return PairOutcome{false, RenameFailure{p.from, p.to, code, kind}, renameerror(p.from, p.to, kind)};
            }
            if (s->indexfrom == index && (index.empty() || s->rename.indexto == p.indexto)) {
                ++step;
                continue;
            }
        }
        // The folder changed since the plan was shown (an index file came or
        // went): what was not shown is not done.
        return PairOutcome{false, RenameFailure{p.from, p.to, platform::success, platform::errorkind::other},
                           u"Не удалось переименовать " + app::shown(p.from) +
                               u". Файлы в папке изменились, пока был открыт план."};
    }
    return std::nullopt;
}

void Session::undo() {
    if (running_ || undolist().empty())
        return;
    std::vector<DoneRename>& last = memory_.groups().back();
    const std::size_t n = last.size();
    std::u16string text = (n == 1 ? u"Вернуть прежнее имя " : u"Вернуть прежние имена ") + filecount(n) +
                          u"?\n" + app::shown(last.front().folder);
    // The files themselves, the first few and how many more, so that the
    // user sees what goes back.
    const std::size_t shown = n <= 3 ? n : 2;
    for (std::size_t k = 0; k < shown; ++k)
        text += u"\n" + app::shown(last[k].to) + u" → " + app::shown(last[k].from);
    if (shown < n)
        text += u"\nи ещё " + grouped(n - shown);
    lastrun_.reset();
    if (!questions_.confirm(text))
        return;
    std::optional<RenameFailure> failure;
    {
        const Running running(running_);
        std::size_t done = 0;
        failure = undorenames(last, [&](const DoneRename&, bool) { return questions_.progress(++done, n); });
        lastrun_ = RunEnd{failure ? RunEnd::failed : done == n ? RunEnd::whole : RunEnd::stopped, done, n, true};
    }
    if (last.empty())
        memory_.groups().pop_back();
    // What stayed renamed is said even when the folder cannot be listed.
    std::exception_ptr unlisted;
    try {
        list();
    } catch (const std::exception&) {
        unlisted = std::current_exception();
    }
    if (failure)
        questions_.error(undoerrortext(*failure), *failure);
    if (unlisted)
        std::rethrow_exception(unlisted);
}

}  // namespace app
