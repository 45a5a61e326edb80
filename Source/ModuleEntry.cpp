// The module is lumispan_core linked whole (EffectMain and PluginDataEntryFunction live in
// Plugin.cpp); this file only gives the module target a source of its own.
