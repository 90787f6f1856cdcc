def pictures(make):
    return []
