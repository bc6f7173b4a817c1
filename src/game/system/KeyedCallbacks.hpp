#pragma once
// An ordered list of subscribers without arguments, keyed by their owner
// (usually its address): adding a key again drops its old entry and puts the
// new one at the end, so one owner is never called twice.
//
//   KeyedCallbacks onMinute;
//   onMinute.Add(this, [this] { Refresh(); });
//   onMinute.CallAll();     // in order of adding
//   onMinute.Remove(this);
#include <functional>
#include <vector>

namespace game {

class KeyedCallbacks {
public:
    using Key = const void*;
    using Callback = std::function<void()>;

    void Add(Key key, Callback callback);
    void Remove(Key key);
    void Clear() { _entries.clear(); }
    size_t Size() const { return _entries.size(); }

    // Calls the subscribers in order, from a copy (a subscriber may add or
    // remove subscribers while being called). An exception is logged and ends
    // this round of calls.
    void CallAll() const;

private:
    struct Entry {
        Key key;
        Callback callback;
    };
    std::vector<Entry> _entries;
};

} // namespace game
