// intentionally empty: the library has no sources yet
