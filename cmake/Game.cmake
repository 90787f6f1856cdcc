# The game library: shell, screens, activities and host services.
